#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "client/query/text_search.hpp"
#include "common/types/compiled_regex.hpp"

namespace torvix {

// The literals one of which begins every match of a pattern, lower-cased: the pattern's leading
// run of ASCII letters and digits, or a leading group of such runs as alternatives. Empty when
// the pattern does not begin so, may match without one (an optional last letter is left out, an
// alternative at the top level or an optional group gives nothing), or uses syntax this reading
// does not follow (option settings, comments, conditions, recursion).
[[nodiscard]] std::vector<std::string> required_leading_literals(std::string_view pattern);

// Passes over texts a case-insensitive pattern cannot match because they hold none of its
// required leading literals, found as the literal search finds them: much faster than the
// pattern's own search on the many texts without them. With nothing to look for, every text
// passes.
class RegexPrefilter {
public:
    // Literals shorter than this are not worth a search of their own.
    static constexpr std::size_t MIN_LITERAL_SIZE = 3;

    // Nothing is looked for when the regex was compiled with comments allowed (spaces and "#"
    // then read differently).
    explicit RegexPrefilter(const CompiledRegex& regex);

    [[nodiscard]] bool is_active() const { return !list_of_searchers_.empty(); }
    // False only when no match of the pattern can start in the text; `buffer` is scratch space.
    [[nodiscard]] bool may_match(std::string_view text, std::string& buffer) const;

private:
    std::vector<std::unique_ptr<const LiteralSearcher>> list_of_searchers_;
    // Case-insensitive patterns match "s" with the long s (U+017F), which does not lower-case to
    // it, so texts that may hold one always pass when a literal holds an "s".
    bool watches_long_s_ = false;
};

}  // namespace torvix

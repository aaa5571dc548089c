#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace torvix {

// Finds a lower-cased needle of ASCII bytes in a text without lower-casing the text: a needle
// letter matches either case of that letter, every other byte only itself. Bytes outside ASCII
// never match, so an occurrence covers only ASCII bytes of the text. The scan tests the needle's
// first and last byte at sixteen positions at a time and compares the rest only where both hold,
// which keeps short needles of common letters fast on page text. Searching is const and so safe
// from several threads at once.
class AsciiCaselessFinder {
public:
    // The needle must be lower-cased ASCII and not empty.
    explicit AsciiCaselessFinder(std::string_view lower_cased_needle);

    [[nodiscard]] std::size_t size() const { return needle_.size(); }

    // Byte offset of the first occurrence at or after `from`, or nothing.
    [[nodiscard]] std::optional<std::size_t> find(std::string_view text, std::size_t from) const;

private:
    [[nodiscard]] bool matches_at(const unsigned char* at) const;

    std::string needle_;
    // Per needle byte: 0x20 for a letter, so that OR-ing it into a text byte folds that byte's
    // case; 0 for any other byte, which must match exactly.
    std::vector<unsigned char> case_bits_;
};

}  // namespace torvix

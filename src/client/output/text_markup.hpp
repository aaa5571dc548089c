#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "client/query/indices.hpp"

namespace torvix {

// How one rendering escapes text taken from a tease and marks matches and cuts in it.
class ITextMarkup {
public:
    virtual ~ITextMarkup() = default;
    [[nodiscard]] virtual std::string escape(std::string_view text) const = 0;
    // Wraps one run of matched text (escaped already, holding no line feed).
    [[nodiscard]] virtual std::string highlight(std::string_view escaped_run) const = 0;
    [[nodiscard]] virtual std::string ellipsis() const = 0;
};

// The text with its matched slices highlighted run by run, so that no mark spans a line feed;
// with highlighting off the matched slices are only escaped.
[[nodiscard]] std::string highlight_text(std::string_view text, const std::vector<Indices>& list_of_indices,
                                         const ITextMarkup& markup, bool use_highlighting);

// As highlight_text, with every normal slice abbreviated to the width around the matches. A
// width that is absent or 0 abbreviates nothing.
[[nodiscard]] std::string highlight_and_abbreviate_text(std::string_view text,
                                                        const std::vector<Indices>& list_of_indices,
                                                        const ITextMarkup& markup, bool use_highlighting,
                                                        std::optional<int> ellipsis_max_width);

// An ellipsis width that abbreviates: present and above 0.
[[nodiscard]] inline bool is_abbreviating(std::optional<int> ellipsis_max_width) {
    return ellipsis_max_width.has_value() && *ellipsis_max_width > 0;
}

}  // namespace torvix

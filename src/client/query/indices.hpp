#pragma once

namespace torvix {

// A span of code-point offsets into the text of a field that matched, end exclusive.
// The span (0, 0) doubles as the whole-match marker: the field matched as a whole.
struct Indices {
    int start_index = 0;
    int end_index = 0;

    [[nodiscard]] static constexpr Indices whole_match() { return Indices{0, 0}; }
    [[nodiscard]] constexpr bool is_whole_match() const { return start_index == 0 && end_index == 0; }

    friend bool operator==(const Indices&, const Indices&) = default;
};

}  // namespace torvix

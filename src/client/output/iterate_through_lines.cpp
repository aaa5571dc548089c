/*
 * The text is cut into runs in one pass, and each run is passed to a callback as a view into the
 * original text.
 */
#include "client/output/iterate_through_lines.hpp"

namespace torvix {

void iterate_through_lines(std::string_view text, const LineRunCallback& text_callback,
                           const LineRunCallback& line_end_callback) {
    if (text.empty()) {
        text_callback(text);
        return;
    }
    std::size_t position = 0;
    while (position < text.size()) {
        const bool is_line_end = text[position] == '\n';
        // For "a\n\nb" the runs are "a", "\n\n" and "b". Each search starts on a character of its
        // own kind, so a run has at least one character and the loop advances.
        const std::size_t end = is_line_end ? text.find_first_not_of('\n', position) : text.find('\n', position);
        const std::size_t run_end = end == std::string_view::npos ? text.size() : end;
        const std::string_view run = text.substr(position, run_end - position);
        (is_line_end ? line_end_callback : text_callback)(run);
        position = run_end;
    }
}

}  // namespace torvix

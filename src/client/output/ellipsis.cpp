/*
 * Decides where an overlong piece of text is cut and reports what remains through two callbacks,
 * so the caller chooses how text and ellipsis are rendered.
 */
#include "client/output/ellipsis.hpp"

#include "common/util/utf8.hpp"

namespace torvix {

// A piece that is both first and last has no match beside it and falls through to MIDDLE.
EllipsisLocation from_position(bool is_first_item, bool is_last_item) {
    if (is_first_item && !is_last_item) return EllipsisLocation::LEFT;
    if (is_last_item && !is_first_item) return EllipsisLocation::RIGHT;
    return EllipsisLocation::MIDDLE;
}

void ellipsify_text(std::string_view text, std::size_t max_length, EllipsisLocation location,
                    const EllipsisTextCallback& text_callback, const EllipsisMarkCallback& ellipsis_callback) {
    const std::size_t limit = location == EllipsisLocation::MIDDLE ? 2 * max_length : max_length;
    const std::size_t length = code_point_count(text);
    if (length <= limit) {
        text_callback(text);
        return;
    }
    // The kept ends plus the ellipsis make exactly max_length characters (2 x max_length in the
    // middle); a width of 0 keeps nothing but the ellipsis.
    const std::size_t tail_length = max_length == 0 ? 0 : max_length - 1;
    const auto head = [&](std::size_t count) { return text.substr(0, byte_offset_of_code_point(text, count)); };
    // The subtraction cannot wrap, as only text longer than the limit gets here. With max_length
    // 5, a 12-character text in the middle case keeps its first 5 and last 4, which makes 10 with
    // the ellipsis.
    const auto tail = [&](std::size_t count) { return text.substr(byte_offset_of_code_point(text, length - count)); };
    switch (location) {
        case EllipsisLocation::LEFT:
            ellipsis_callback();
            text_callback(tail(tail_length));
            break;
        case EllipsisLocation::MIDDLE:
            text_callback(head(max_length));
            ellipsis_callback();
            text_callback(tail(tail_length));
            break;
        case EllipsisLocation::RIGHT:
            text_callback(head(tail_length));
            ellipsis_callback();
            break;
    }
}

}  // namespace torvix

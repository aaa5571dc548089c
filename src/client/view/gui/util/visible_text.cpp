/*
 * Limits a text and its match spans to what a given pixel width can show, so that later work
 * depends on the room and not on the text's length.
 */
#include "client/view/gui/util/visible_text.hpp"

#include <algorithm>

#include "common/util/utf8.hpp"

namespace torvix {

VisibleText visible_start(std::string_view text, int room_pixels) {
    // A negative room counts as 0; a room of 84 gives a limit of 100.
    const std::size_t limit = static_cast<std::size_t>(std::max(room_pixels, 0)) + VISIBLE_TEXT_SLACK;
    // Never more code points than bytes: a text that short is kept whole without counting.
    if (text.size() <= limit) return VisibleText{text, code_point_count(text), false};
    std::size_t position = 0;
    std::size_t count = 0;
    while (position < text.size() && count < limit) {
        // Steps over a lead byte and then its continuation bytes, so the cut falls between
        // characters.
        ++position;
        while (position < text.size() && is_utf8_continuation_byte(static_cast<unsigned char>(text[position]))) {
            ++position;
        }
        ++count;
    }
    return VisibleText{text.substr(0, position), count, position < text.size()};
}

std::vector<Indices> spans_within(const std::vector<Indices>& spans, std::size_t code_point_count) {
    std::vector<Indices> kept;
    for (const Indices& span : spans) {
        if (span.is_whole_match() || static_cast<std::size_t>(std::max(span.start_index, 0)) < code_point_count) {
            // A span crossing the cut keeps its full end.
            kept.push_back(span);
        }
    }
    return kept;
}

}  // namespace torvix

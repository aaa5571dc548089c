/*
 * Renders a text as normal and matched slices, appended in order to one string. Normal slices are
 * escaped and perhaps abbreviated, while matched slices are never shortened. Highlighting without
 * abbreviation takes the same path with no width given.
 */
#include "client/output/text_markup.hpp"

#include "client/output/ellipsis.hpp"
#include "client/output/iterate_through_lines.hpp"
#include "client/query/match_indices.hpp"

namespace torvix {

namespace {

void append_matched(std::string& out, std::string_view text, const ITextMarkup& markup, bool use_highlighting) {
    if (!use_highlighting) {
        out += markup.escape(text);
        return;
    }
    iterate_through_lines(
        text,
        [&](std::string_view run) {
            // Escaping comes first, because escaping after the highlight would also alter the
            // marks it adds. An empty run is skipped so that it gets no empty pair of marks.
            if (!run.empty()) out += markup.highlight(markup.escape(run));
        },
        [&](std::string_view line_feeds) { out += line_feeds; });
}

}  // namespace

std::string highlight_text(std::string_view text, const std::vector<Indices>& list_of_indices,
                           const ITextMarkup& markup, bool use_highlighting) {
    return highlight_and_abbreviate_text(text, list_of_indices, markup, use_highlighting, std::nullopt);
}

std::string highlight_and_abbreviate_text(std::string_view text, const std::vector<Indices>& list_of_indices,
                                          const ITextMarkup& markup, bool use_highlighting,
                                          std::optional<int> ellipsis_max_width) {
    std::string out;
    out.reserve(text.size());
    const bool abbreviate = is_abbreviating(ellipsis_max_width);
    iterate_match_indices(
        text, list_of_indices,
        [&](std::string_view slice, bool is_first_item, bool is_last_item) {
            if (!abbreviate) {
                out += markup.escape(slice);
                return;
            }
            // The cut is made on the raw slice and only the kept parts are escaped, so no escape
            // sequence is split and the ellipsis goes out as the markup gives it. The width is
            // above 0 here, so the cast to an unsigned type keeps its value.
            ellipsify_text(
                slice, static_cast<std::size_t>(*ellipsis_max_width), from_position(is_first_item, is_last_item),
                [&](std::string_view kept) { out += markup.escape(kept); }, [&] { out += markup.ellipsis(); });
        },
        [&](std::string_view slice, bool, bool) { append_matched(out, slice, markup, use_highlighting); });
    return out;
}

}  // namespace torvix

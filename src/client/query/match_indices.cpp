/*
 * Gathers the matched spans of one field, list element or page and cuts a text into normal and
 * matched slices. The three getters share collect_spans and differ only in the match type and the
 * test they pass. Their result can go to iterate_match_indices, which merges the spans into toggle
 * offsets, turns these from code points into bytes and calls one callback per slice that is not
 * empty.
 */
#include "client/query/match_indices.hpp"

#include <algorithm>
#include <cstddef>

#include "common/util/utf8.hpp"

namespace torvix {

namespace {

template <typename Match, typename Select>
std::vector<Indices> collect_spans(const ListOfFieldMatches& list_of_field_matches, FieldMatchKind kind,
                                   Select select) {
    std::vector<Indices> spans;
    for (const auto& field_match : list_of_field_matches) {
        // The kind has to be checked before the cast: static_cast does no check of its own, so
        // Match must be the class that belongs to this kind.
        if (field_match->kind() != kind) continue;
        if (!select(static_cast<const Match&>(*field_match))) continue;
        spans.insert(spans.end(), field_match->list_of_indices().begin(), field_match->list_of_indices().end());
    }
    return spans;
}

// Toggle offsets start, end, start, end, ... of the merged runs of the spans.
std::vector<int> toggles_of(std::vector<Indices> spans) {
    // Equal starts are ordered longest first, because std::unique below keeps the first of each
    // group of equal starts. The spans must not be empty, or the result would be a lone 0.
    std::sort(spans.begin(), spans.end(), [](const Indices& a, const Indices& b) {
        return a.start_index != b.start_index ? a.start_index < b.start_index : a.end_index > b.end_index;
    });
    spans.erase(std::unique(spans.begin(), spans.end(),
                            [](const Indices& a, const Indices& b) { return a.start_index == b.start_index; }),
                spans.end());
    std::vector<int> toggles;
    int run_end = 0;
    for (std::size_t i = 0; i < spans.size(); ++i) {
        if (i == 0) {
            toggles.push_back(spans[i].start_index);
            run_end = spans[i].end_index;
        } else if (spans[i].start_index > run_end) {
            toggles.push_back(run_end);
            toggles.push_back(spans[i].start_index);
            run_end = spans[i].end_index;
        } else {
            // The maximum matters for nested spans: (1, 3) inside (0, 9) must not shorten the run.
            run_end = std::max(run_end, spans[i].end_index);
        }
    }
    toggles.push_back(run_end);
    return toggles;
}

}  // namespace

std::vector<Indices> get_list_of_metadata_indices(TeaseProperty tease_property,
                                                  const ListOfFieldMatches& list_of_field_matches) {
    return collect_spans<FieldItemMatch>(list_of_field_matches, FieldMatchKind::ITEM, [&](const FieldItemMatch& m) {
        return m.tease_property() == tease_property;
    });
}

std::vector<Indices> get_list_of_indexed_metadata_indices(TeaseProperty tease_property, int index_of_block,
                                                          const ListOfFieldMatches& list_of_field_matches) {
    return collect_spans<FieldListMatch>(list_of_field_matches, FieldMatchKind::LIST, [&](const FieldListMatch& m) {
        return m.tease_property() == tease_property && m.index_of_block() == index_of_block;
    });
}

std::vector<Indices> get_matching_indices_for_page(const TeasePage& page,
                                                   const ListOfFieldMatches& list_of_field_matches) {
    // Pages are compared by address, so the caller must pass the page object that the match refers
    // to, not a copy.
    return collect_spans<FieldPageListMatch>(list_of_field_matches, FieldMatchKind::PAGE_LIST,
                                             [&](const FieldPageListMatch& m) { return &m.page() == &page; });
}

void iterate_match_indices(std::string_view text, const std::vector<Indices>& list_of_indices,
                           const MatchSliceCallback& normal_text_callback,
                           const MatchSliceCallback& matched_text_callback) {
    if (list_of_indices.empty()) {
        normal_text_callback(text, true, true);
        return;
    }
    // This must come before the merging, where (0, 0) would be just an empty span and highlight
    // nothing.
    if (std::any_of(list_of_indices.begin(), list_of_indices.end(), [](const Indices& s) { return s.is_whole_match(); })) {
        matched_text_callback(text, true, true);
        return;
    }
    const std::vector<int> toggles = toggles_of(list_of_indices);
    const int length = static_cast<int>(code_point_count(text));
    const auto clip = [&](int offset) { return std::clamp(offset, 0, length); };

    // Slice boundaries: 0, every toggle, and the end when the last toggle lies before it.
    std::vector<int> bounds{0};
    // For "abcdef" with (0, 2), (1, 3) and (5, 6) the toggles are 0, 3, 5, 6 and the bounds 0, 0,
    // 3, 5, 6. The slices are an empty normal one, "abc" matched, "de" normal and "f" matched.
    for (const int toggle : toggles) bounds.push_back(clip(toggle));
    // Adds the normal text after the last match; toggles is never empty here, since empty input
    // returned above.
    if (toggles.back() < length) bounds.push_back(length);

    // Byte offsets follow the code-point bounds forward, one pass over the text.
    std::size_t byte_position = 0;
    int code_point_position = 0;
    // Moves forward only, so offsets must be asked for in rising order; a smaller one returns the
    // current position. Continuation bytes are skipped with their lead byte, so a two-byte
    // character followed by "a" gives byte 2 for offset 1.
    const auto byte_offset_of = [&](int code_point_offset) {
        while (code_point_position < code_point_offset && byte_position < text.size()) {
            ++byte_position;
            while (byte_position < text.size() && is_utf8_continuation_byte(static_cast<unsigned char>(text[byte_position]))) {
                ++byte_position;
            }
            ++code_point_position;
        }
        return byte_position;
    };

    bool is_first_item = true;
    const std::size_t slice_count = bounds.size() - 1;
    for (std::size_t i = 0; i < slice_count; ++i) {
        const std::size_t begin = byte_offset_of(std::max(bounds[i], code_point_position));
        const std::size_t end = byte_offset_of(std::max(bounds[i + 1], code_point_position));
        if (end <= begin) continue;
        const bool is_last_item = i + 1 == slice_count;
        const std::string_view slice = text.substr(begin, end - begin);
        // The bounds start at 0 and then alternate between start and end of a run, so even slices
        // lie outside a match and odd ones inside. Skipped empty slices still advance i, which
        // keeps this parity right.
        if (i % 2 == 0) {
            normal_text_callback(slice, is_first_item, is_last_item);
        } else {
            matched_text_callback(slice, is_first_item, is_last_item);
        }
        // Reached only after a slice was reported, so an empty leading slice does not use up the
        // first-item flag.
        is_first_item = false;
    }
}

}  // namespace torvix

/*
 * Joins the field matches of two operands in three passes: items by property, tag-like lists by
 * property and block, then pages by index. Each pass collects one kind of record, left operand
 * before right, and that order survives into the joined spans. Item records are joined into a new
 * record, whereas list and page records are extended in place, which changes the records the
 * operands hold.
 */
#include "client/query/field_match_merge.hpp"

#include <algorithm>
#include <vector>

namespace torvix {

namespace {

template <typename Match>
std::vector<std::shared_ptr<Match>> collect(const ListOfFieldMatches& left, const ListOfFieldMatches& right,
                                            FieldMatchKind kind) {
    std::vector<std::shared_ptr<Match>> matches;
    for (const auto* list : {&left, &right}) {
        for (const auto& field_match : *list) {
            // The cast is not checked at run time, so the caller must pass the kind that belongs
            // to Match, such as LIST with FieldListMatch. The result shares ownership of the
            // record with the operand.
            if (field_match->kind() == kind) matches.push_back(std::static_pointer_cast<Match>(field_match));
        }
    }
    return matches;
}

// Distinct properties in order of first appearance.
template <typename Match>
std::vector<TeaseProperty> properties_of(const std::vector<std::shared_ptr<Match>>& matches) {
    std::vector<TeaseProperty> properties;
    for (const auto& match : matches) {
        if (std::find(properties.begin(), properties.end(), match->tease_property()) == properties.end()) {
            properties.push_back(match->tease_property());
        }
    }
    return properties;
}

// Target and source must be different records, since a vector cannot insert a range of its own
// elements.
void append_spans(IFieldMatch& target, const IFieldMatch& source) {
    auto& spans = target.list_of_indices();
    spans.insert(spans.end(), source.list_of_indices().begin(), source.list_of_indices().end());
}

// Stable-sorts by position and folds each run of equal positions into its first record.
template <typename Match, typename Position>
void fold_by_position(std::vector<std::shared_ptr<Match>> matches, Position position, ListOfFieldMatches& merged) {
    // With blocks 2 and 0 on the left and 2 on the right, the order becomes 0, 2 (left), 2
    // (right). The output is block 0, then one block 2 with the left spans first.
    std::stable_sort(matches.begin(), matches.end(),
                     [&](const auto& a, const auto& b) { return position(*a) < position(*b); });
    std::shared_ptr<Match> run_head;
    for (auto& match : matches) {
        if (run_head && position(*run_head) == position(*match)) {
            append_spans(*run_head, *match);
            continue;
        }
        // run_head and the entry in merged point to the same record, so spans appended later in
        // the run show up in merged too.
        run_head = match;
        merged.push_back(match);
    }
}

}  // namespace

ListOfFieldMatches merge_field_matches(const ListOfFieldMatches& left, const ListOfFieldMatches& right) {
    ListOfFieldMatches merged;
    // An upper bound, as folding can only lower the number of records.
    merged.reserve(left.size() + right.size());

    const auto items = collect<FieldItemMatch>(left, right, FieldMatchKind::ITEM);
    for (const TeaseProperty property : properties_of(items)) {
        const auto is_of_property = [&](const auto& item) { return item->tease_property() == property; };
        // A property met once keeps its record: item records are never changed once made.
        if (std::count_if(items.begin(), items.end(), is_of_property) == 1) {
            merged.push_back(*std::find_if(items.begin(), items.end(), is_of_property));
            continue;
        }
        // The joined spans go into a new record: {0, 3} on the left and {5, 8} on the right give
        // one item holding both, and neither source changes.
        std::vector<Indices> spans;
        for (const auto& item : items) {
            if (item->tease_property() != property) continue;
            spans.insert(spans.end(), item->list_of_indices().begin(), item->list_of_indices().end());
        }
        merged.push_back(std::make_shared<FieldItemMatch>(property, std::move(spans)));
    }

    const auto lists = collect<FieldListMatch>(left, right, FieldMatchKind::LIST);
    // Block indices are unique only within a property, so each property is folded separately;
    // otherwise block 0 of two properties would become one record.
    for (const TeaseProperty property : properties_of(lists)) {
        std::vector<std::shared_ptr<FieldListMatch>> of_property;
        std::copy_if(lists.begin(), lists.end(), std::back_inserter(of_property),
                     [&](const auto& match) { return match->tease_property() == property; });
        fold_by_position(std::move(of_property), [](const FieldListMatch& m) { return m.index_of_block(); }, merged);
    }

    fold_by_position(collect<FieldPageListMatch>(left, right, FieldMatchKind::PAGE_LIST),
                     [](const FieldPageListMatch& m) { return m.index_of_page(); }, merged);
    return merged;
}

}  // namespace torvix

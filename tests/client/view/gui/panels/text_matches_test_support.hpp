#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "client/database/tease.hpp"
#include "client/query/field_match.hpp"
#include "client/query/tease_match.hpp"

namespace torvix::text_matches_test {

// A tease whose pages hold the given texts, named "page-1", "page-2" and so on.
inline Tease tease_with_pages(const std::vector<std::string>& texts, std::int64_t tease_id = 1) {
    TeaseFields fields;
    fields.tease_id = tease_id;
    fields.author = std::make_shared<const Author>(7, "Someone", false);
    fields.title = "Tease " + std::to_string(tease_id);
    TeasePageListBuilder pages;
    for (std::size_t i = 0; i < texts.size(); ++i) pages.add("page-" + std::to_string(i + 1), texts[i]);
    fields.list_of_pages = pages.build();
    return Tease(std::move(fields));
}

struct PageSpans {
    int page_index;
    std::vector<Indices> spans;
};

// A match of the tease with a title match and the given page matches, in the given order.
inline TeaseMatch match_of(const Tease& tease, const std::vector<PageSpans>& page_matches) {
    ListOfFieldMatches field_matches;
    field_matches.push_back(std::make_shared<FieldItemMatch>(TeaseProperty::TITLE, std::vector<Indices>{{0, 5}}));
    for (const PageSpans& page_match : page_matches) {
        const TeasePage& page = tease.list_of_pages().at(static_cast<std::size_t>(page_match.page_index));
        field_matches.push_back(std::make_shared<FieldPageListMatch>(page, page_match.page_index, page_match.spans));
    }
    return TeaseMatch(1, tease, std::move(field_matches));
}

}  // namespace torvix::text_matches_test

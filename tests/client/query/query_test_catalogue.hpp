#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "client/database/tease.hpp"

namespace torvix::query_test {

// Fields of a test tease with sensible defaults; only what a test sets matters.
inline TeaseFields tease_fields(std::int64_t tease_id) {
    TeaseFields fields;
    fields.tease_id = tease_id;
    fields.author = std::make_shared<const Author>(7, "Some Author", false);
    fields.date = std::chrono::year_month_day{std::chrono::year{2020}, std::chrono::month{1}, std::chrono::day{1}};
    return fields;
}

inline TeasePageList pages(const std::vector<std::string>& texts) {
    TeasePageListBuilder builder;
    for (std::size_t i = 0; i < texts.size(); ++i) builder.add("page" + std::to_string(i), texts[i]);
    return builder.build();
}

// A catalogue of teases with ids 1, 2, ... whose titles are the given texts.
inline std::vector<Tease> catalogue_of_titles(const std::vector<std::string>& titles) {
    std::vector<Tease> list_of_teases;
    for (std::size_t i = 0; i < titles.size(); ++i) {
        auto fields = tease_fields(static_cast<std::int64_t>(i + 1));
        fields.title = titles[i];
        list_of_teases.emplace_back(std::move(fields));
    }
    return list_of_teases;
}

}  // namespace torvix::query_test

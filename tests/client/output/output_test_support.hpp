#pragma once

#include <chrono>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "client/config/config_schema.hpp"
#include "client/database/tease.hpp"
#include "client/query/field_match.hpp"
#include "client/query/tease_match.hpp"
#include "common/config/config.hpp"

namespace torvix::output_test {

// The tease of the one-line layout example: #12345, reg, 4.5, nominee, 2020-05-17, "My Tease" by
// Someone (@678), tags "totm-nominee" and "cats", one page.
inline TeaseFields example_fields() {
    TeaseFields fields;
    fields.tease_id = 12345;
    fields.author = std::make_shared<const Author>(678, "Someone", false);
    fields.tease_type = TeaseType::REGULAR;
    fields.title = "My Tease";
    fields.summary = "A short summary";
    fields.thumbnail = "https://img.example.org/t/12345.jpg";
    fields.list_of_tags = {"totm-nominee", "cats"};
    fields.date = std::chrono::year{2020} / 5 / 17;
    fields.rating = 4.5;
    fields.list_of_pages = {TeasePageText{"start", "the cat sat"}};
    return fields;
}

// A settings document in memory holding the defaults.
class MemoryConfig : public IConfig {
public:
    OrderedJson& dictionary() override { return document_; }
    const OrderedJson& dictionary() const override { return document_; }

private:
    OrderedJson document_ = CONFIG_SCHEMA.default_value();
};

// Teases that live as long as the fixture, so matches may point into them.
class TeaseStore {
public:
    const Tease& add(TeaseFields fields) { return teases_.emplace_back(std::move(fields)); }

private:
    std::deque<Tease> teases_;
};

inline FieldMatchPtr item_match(TeaseProperty property, std::vector<Indices> spans) {
    return std::make_shared<FieldItemMatch>(property, std::move(spans));
}

inline FieldMatchPtr tag_match(int index_of_tag, std::vector<Indices> spans) {
    return std::make_shared<FieldListMatch>(TeaseProperty::LIST_OF_TAGS, index_of_tag, std::move(spans));
}

inline FieldMatchPtr page_match(const Tease& tease, int index_of_page, std::vector<Indices> spans) {
    return std::make_shared<FieldPageListMatch>(tease.list_of_pages().at(static_cast<std::size_t>(index_of_page)),
                                                index_of_page, std::move(spans));
}

// Three spans: the whole-field-free example with three hits.
inline ListOfFieldMatches three_hits(const Tease& tease) {
    return {page_match(tease, 0, {{4, 7}, {8, 11}}), item_match(TeaseProperty::TITLE, {{0, 2}})};
}

}  // namespace torvix::output_test

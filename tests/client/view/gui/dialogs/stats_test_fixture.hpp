#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "client/database/tease.hpp"

namespace torvix::stats_test {

struct TeaseRow {
    std::int64_t id;
    std::string title;
    std::string author;
    int day;
    std::vector<std::string> tags;
    std::int64_t words = 0;
    bool deleted = false;
    std::int64_t unique_images = 0;
    std::int64_t images = 0;
    std::int64_t unique_audio = 0;
    std::int64_t audio = 0;
};

inline std::vector<Tease> make_teases(const std::vector<TeaseRow>& rows) {
    std::vector<Tease> teases;
    for (const TeaseRow& row : rows) {
        TeaseFields fields;
        fields.tease_id = row.id;
        fields.title = row.title;
        fields.author = std::make_shared<const Author>(row.id * 10, row.author, false);
        fields.date = std::chrono::year{2020} / 1 / row.day;
        fields.list_of_tags = row.tags;
        fields.word_count = row.words;
        fields.is_deleted = row.deleted;
        fields.count_of_unique_images = row.unique_images;
        fields.count_of_images = row.images;
        fields.count_of_unique_audio = row.unique_audio;
        fields.count_of_audio = row.audio;
        teases.emplace_back(std::move(fields));
    }
    return teases;
}

// Six teases with ties in every ranking: a deleted one with the most words and images, one by an
// unknown author, two winners by different authors and a nominee.
inline std::vector<Tease> small_catalogue() {
    return make_teases({
        {1, "First", "Ann", 3, {"b", "a", "totm"}, 500, false, 2, 5, 0, 0},
        {2, "Second", "Bob", 1, {"a", "totm-nominee"}, 500, false, 3, 3, 2, 2},
        {3, "Third", "Ann", 9, {"c"}, 12345, true, 9, 9, 9, 9},
        {4, "Fourth", "", 5, {"a", "b", "totm"}, 700, false, 2, 7, 2, 1},
        {5, "Fifth", "Cid", 2, {"totm"}, 40, false, 0, 0, 2, 2},
        {6, "Sixth", "Bob", 4, {}, 500, false, 3, 3, 0, 0},
    });
}

}  // namespace torvix::stats_test

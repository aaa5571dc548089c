#pragma once

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "client/database/tease.hpp"

namespace torvix::table_list_test {

// Tease number n (from 1): id 1000 + n, title "Tease-{n:03}", dated n days into 2020, rating
// n mod 5 + 0.5, n * 1000 words, by "Author{n}" (author id 500 + n).
inline TeaseFields numbered_tease(int number) {
    char title[32];
    std::snprintf(title, sizeof title, "Tease-%03d", number);
    TeaseFields fields;
    fields.tease_id = 1000 + number;
    fields.author = std::make_shared<const Author>(500 + number, "Author" + std::to_string(number), false);
    fields.title = title;
    fields.date = std::chrono::sys_days(std::chrono::year{2020} / 1 / 1) + std::chrono::days(number);
    fields.rating = number % 5 + 0.5;
    fields.word_count = std::int64_t{number} * 1000;
    return fields;
}

// The catalogue of count numbered teases, the given fields changed by `edit` first.
template <typename Edit>
std::vector<Tease> make_teases(int count, Edit edit) {
    std::vector<Tease> teases;
    teases.reserve(static_cast<std::size_t>(count));
    for (int number = 1; number <= count; ++number) {
        TeaseFields fields = numbered_tease(number);
        edit(number, fields);
        teases.emplace_back(std::move(fields));
    }
    return teases;
}

inline std::vector<Tease> make_teases(int count) {
    return make_teases(count, [](int, TeaseFields&) {});
}

}  // namespace torvix::table_list_test

/*
 * Flattens a tease into one string, so a test can compare two loads with a single equality and see
 * the differing part in the failure output. The scalar fields come first in a fixed order,
 * followed by the tags and then the pages.
 */
#pragma once

#include <bit>
#include <cstdint>
#include <string>

#include "client/database/tease.hpp"
#include "client/database/tease_property.hpp"

namespace torvix::testing {

// Every field of a tease in one text (the rating also by its bits), so that two loads can be
// compared whole.
inline std::string describe_tease(const Tease& tease) {
    // The raw bits tell apart ratings that compare equal as numbers, such as 0.0 and -0.0.
    // Enumerations are written as their underlying numbers.
    std::string text = std::to_string(tease.tease_id()) + "|" + std::to_string(tease.author().author_id()) + "|" +
                       tease.author().name() + "|" + (tease.author().has_gone() ? "gone" : "") + "|" +
                       std::to_string(static_cast<int>(tease.tease_type())) + "|" + tease.title() + "|" +
                       tease.summary() + "|" + tease.thumbnail() + "|" + iso_date_text(tease.date()) + "|" +
                       float_text(tease.rating()) + "/" +
                       std::to_string(std::bit_cast<std::uint64_t>(tease.rating())) + "|" +
                       std::to_string(tease.count_of_images()) + "|" + std::to_string(tease.count_of_unique_images()) +
                       "|" + std::to_string(tease.count_of_audio()) + "|" +
                       std::to_string(tease.count_of_unique_audio()) + "|" + std::to_string(tease.word_count()) + "|" +
                       (tease.is_deleted() ? "deleted" : "") + "|" +
                       std::to_string(static_cast<int>(tease.totm_status())) + "|";
    // Tags a and b with one page start/Hello end the text as "a:b:|start=Hello".
    for (const std::string& tag : tease.list_of_tags()) text += tag + ":";
    for (const TeasePage& page : tease.list_of_pages()) {
        text += "|";
        text += page.page_ref();
        text += "=";
        text += page.text();
    }
    return text;
}

}  // namespace torvix::testing

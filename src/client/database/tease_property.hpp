#pragma once

#include <chrono>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "client/database/tease.hpp"
#include "client/database/tease_enums.hpp"
#include "common/util/enum_names.hpp"

namespace torvix {

// The nineteen named properties through which queries, sort keys, formatters and views read a
// tease. The enumerator is the property's identity.
enum class TeaseProperty {
    TEASE_ID,
    AUTHOR_ID,
    AUTHOR_NAME,
    AUTHOR_STATUS,
    TEASE_TYPE,
    TITLE,
    SUMMARY,
    THUMBNAIL,
    LIST_OF_TAGS,
    DATE,
    RATING,
    TOTM_STATUS,
    LIST_OF_PAGES,
    COUNT_OF_IMAGES,
    COUNT_OF_UNIQUE_IMAGES,
    COUNT_OF_AUDIO,
    COUNT_OF_UNIQUE_AUDIO,
    WORD_COUNT,
    IS_DELETED,
};

// Member names are the enumerators; value texts are the properties' field names ("tease_id").
template <>
struct EnumDescription<TeaseProperty> {
    static constexpr std::array<EnumMember<TeaseProperty>, 19> MEMBERS{{
        {TeaseProperty::TEASE_ID, "TEASE_ID", "tease_id"},
        {TeaseProperty::AUTHOR_ID, "AUTHOR_ID", "author_id"},
        {TeaseProperty::AUTHOR_NAME, "AUTHOR_NAME", "author_name"},
        {TeaseProperty::AUTHOR_STATUS, "AUTHOR_STATUS", "author_status"},
        {TeaseProperty::TEASE_TYPE, "TEASE_TYPE", "tease_type"},
        {TeaseProperty::TITLE, "TITLE", "title"},
        {TeaseProperty::SUMMARY, "SUMMARY", "summary"},
        {TeaseProperty::THUMBNAIL, "THUMBNAIL", "thumbnail"},
        {TeaseProperty::LIST_OF_TAGS, "LIST_OF_TAGS", "list_of_tags"},
        {TeaseProperty::DATE, "DATE", "date"},
        {TeaseProperty::RATING, "RATING", "rating"},
        {TeaseProperty::TOTM_STATUS, "TOTM_STATUS", "totm_status"},
        {TeaseProperty::LIST_OF_PAGES, "LIST_OF_PAGES", "list_of_pages"},
        {TeaseProperty::COUNT_OF_IMAGES, "COUNT_OF_IMAGES", "count_of_images"},
        {TeaseProperty::COUNT_OF_UNIQUE_IMAGES, "COUNT_OF_UNIQUE_IMAGES", "count_of_unique_images"},
        {TeaseProperty::COUNT_OF_AUDIO, "COUNT_OF_AUDIO", "count_of_audio"},
        {TeaseProperty::COUNT_OF_UNIQUE_AUDIO, "COUNT_OF_UNIQUE_AUDIO", "count_of_unique_audio"},
        {TeaseProperty::WORD_COUNT, "WORD_COUNT", "word_count"},
        {TeaseProperty::IS_DELETED, "IS_DELETED", "is_deleted"},
    }};
};

// The ten kinds of property value, in the order of the alternatives of TeasePropertyValue.
enum class TeasePropertyKind {
    TEXT,
    INTEGER,
    FLOAT,
    BOOL,
    TEASE_TYPE,
    AUTHOR_STATUS,
    DATE,
    TOTM_STATUS,
    LIST_OF_TEXTS,
    LIST_OF_PAGES,
};

// A property's value. Texts and lists are views into the tease, which outlives them.
using TeasePropertyValue =
    std::variant<std::string_view, std::int64_t, double, bool, TeaseType, AuthorStatus, std::chrono::year_month_day,
                 TotmStatus, std::span<const std::string>, std::span<const TeasePage>>;

[[nodiscard]] TeasePropertyKind kind_of(TeaseProperty property);
[[nodiscard]] TeasePropertyKind kind_of(const TeasePropertyValue& value);

// Reads the property from the tease.
[[nodiscard]] TeasePropertyValue get_value_of_tease_property(TeaseProperty property, const Tease& tease);

// The text that formatters show and highlight: "True"/"False", texts as they are, floats in the
// shortest form that reads back exactly with at least one digit after the point (4.0, 3.25),
// integers in decimal, the tease type's value text, the statuses' member names, dates as
// YYYY-MM-DD, and an empty text for lists.
[[nodiscard]] std::string get_text_of_tease_property(const TeasePropertyValue& value);

// Floating-point numbers as get_text_of_tease_property writes them.
[[nodiscard]] std::string float_text(double value);

// A calendar date as YYYY-MM-DD.
[[nodiscard]] std::string iso_date_text(std::chrono::year_month_day date);

}  // namespace torvix

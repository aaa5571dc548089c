/*
 * Reads one property of a tease as a typed variant and turns such a value into display text.
 * get_value_of_tease_property picks the getter, value_of stores its result under the matching
 * alternative, and get_text_of_tease_property visits that alternative to build the string. The two
 * kind_of overloads name the type from either end: from the property alone, without a tease, or
 * from a value already read. Texts and lists travel as views, so a value must not outlive its
 * tease, whereas the text made from it is a string of its own.
 */
#include "client/database/tease_property.hpp"

#include "common/util/iso_date.hpp"

#include <charconv>
#include <cmath>

namespace torvix {

namespace {

// T is deduced from the argument and must be exactly one alternative of the variant. Naming it
// through in_place_type rules out a silent conversion: a getter returning a plain int would fail
// to compile rather than land in a neighbouring numeric type.
template <typename T>
TeasePropertyValue value_of(T value) {
    return TeasePropertyValue{std::in_place_type<T>, value};
}

}  // namespace

// The kind given for a property must agree with the alternative that get_value_of_tease_property
// stores for it, so a new property needs a case in both switches.
TeasePropertyKind kind_of(TeaseProperty property) {
    switch (property) {
        case TeaseProperty::AUTHOR_NAME:
        case TeaseProperty::TITLE:
        case TeaseProperty::SUMMARY:
        case TeaseProperty::THUMBNAIL: return TeasePropertyKind::TEXT;
        case TeaseProperty::TEASE_ID:
        case TeaseProperty::AUTHOR_ID:
        case TeaseProperty::COUNT_OF_IMAGES:
        case TeaseProperty::COUNT_OF_UNIQUE_IMAGES:
        case TeaseProperty::COUNT_OF_AUDIO:
        case TeaseProperty::COUNT_OF_UNIQUE_AUDIO:
        case TeaseProperty::WORD_COUNT: return TeasePropertyKind::INTEGER;
        case TeaseProperty::RATING: return TeasePropertyKind::FLOAT;
        case TeaseProperty::IS_DELETED: return TeasePropertyKind::BOOL;
        case TeaseProperty::TEASE_TYPE: return TeasePropertyKind::TEASE_TYPE;
        case TeaseProperty::AUTHOR_STATUS: return TeasePropertyKind::AUTHOR_STATUS;
        case TeaseProperty::DATE: return TeasePropertyKind::DATE;
        case TeaseProperty::TOTM_STATUS: return TeasePropertyKind::TOTM_STATUS;
        case TeaseProperty::LIST_OF_TAGS: return TeasePropertyKind::LIST_OF_TEXTS;
        case TeaseProperty::LIST_OF_PAGES: return TeasePropertyKind::LIST_OF_PAGES;
    }
    return TeasePropertyKind::TEXT;
}

// The cast relies on TeasePropertyKind following the order of the variant's alternatives: a value
// holding a bool has index 3, and BOOL is 3. Reordering one without the other gives wrong kinds
// with no compile error.
TeasePropertyKind kind_of(const TeasePropertyValue& value) {
    return static_cast<TeasePropertyKind>(value.index());
}

TeasePropertyValue get_value_of_tease_property(TeaseProperty property, const Tease& tease) {
    switch (property) {
        case TeaseProperty::TEASE_ID: return value_of(tease.tease_id());
        case TeaseProperty::AUTHOR_ID: return value_of(tease.author().author_id());
        // The explicit view fixes the type that value_of deduces, since std::string is not an
        // alternative of the variant. The spans below are spelled out for the same reason.
        case TeaseProperty::AUTHOR_NAME: return value_of(std::string_view{tease.author().name()});
        case TeaseProperty::AUTHOR_STATUS: return value_of(tease.author().status());
        case TeaseProperty::TEASE_TYPE: return value_of(tease.tease_type());
        case TeaseProperty::TITLE: return value_of(std::string_view{tease.title()});
        case TeaseProperty::SUMMARY: return value_of(std::string_view{tease.summary()});
        case TeaseProperty::THUMBNAIL: return value_of(std::string_view{tease.thumbnail()});
        case TeaseProperty::LIST_OF_TAGS: return value_of(std::span<const std::string>{tease.list_of_tags()});
        case TeaseProperty::DATE: return value_of(tease.date());
        case TeaseProperty::RATING: return value_of(tease.rating());
        case TeaseProperty::TOTM_STATUS: return value_of(tease.totm_status());
        case TeaseProperty::LIST_OF_PAGES: return value_of(std::span<const TeasePage>{tease.list_of_pages()});
        case TeaseProperty::COUNT_OF_IMAGES: return value_of(tease.count_of_images());
        case TeaseProperty::COUNT_OF_UNIQUE_IMAGES: return value_of(tease.count_of_unique_images());
        case TeaseProperty::COUNT_OF_AUDIO: return value_of(tease.count_of_audio());
        case TeaseProperty::COUNT_OF_UNIQUE_AUDIO: return value_of(tease.count_of_unique_audio());
        case TeaseProperty::WORD_COUNT: return value_of(tease.word_count());
        case TeaseProperty::IS_DELETED: return value_of(tease.is_deleted());
    }
    return value_of(tease.tease_id());
}

std::string float_text(double value) {
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
    // Plain digits for everyday magnitudes, exponent form for very large or small ones; both the
    // shortest text that reads back as the same number.
    const double magnitude = std::fabs(value);
    // Zero is tested by itself because it lies below 1e-4. At the edges, 0.0001 stays plain while
    // 0.00001 becomes 1e-05 and 1e16 becomes 1e+16.
    const bool plain = magnitude == 0.0 || (magnitude >= 1e-4 && magnitude < 1e16);
    char buffer[64];
    const auto result = plain ? std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed)
                              : std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    std::string text(buffer, result.ptr);
    // The shortest fixed form of 4.0 is "4", which would look like an integer, so it becomes
    // "4.0"; 3.25 already has its point. Exponent forms are left as they are.
    if (plain && text.find('.') == std::string::npos) text += ".0";
    return text;
}

std::string iso_date_text(std::chrono::year_month_day date) { return format_iso_date(date); }

std::string get_text_of_tease_property(const TeasePropertyValue& value) {
    // Each alternative has an overload of its exact type, so a bool is written as a word and is
    // not converted to a number.
    struct Visitor {
        std::string operator()(std::string_view text) const { return std::string{text}; }
        std::string operator()(std::int64_t number) const { return std::to_string(number); }
        std::string operator()(double number) const { return float_text(number); }
        std::string operator()(bool flag) const { return flag ? "True" : "False"; }
        std::string operator()(TeaseType type) const { return std::string{value_text_of(type)}; }
        std::string operator()(AuthorStatus status) const { return std::string{name_of(status)}; }
        std::string operator()(std::chrono::year_month_day date) const { return iso_date_text(date); }
        std::string operator()(TotmStatus status) const { return std::string{name_of(status)}; }
        std::string operator()(std::span<const std::string>) const { return {}; }
        std::string operator()(std::span<const TeasePage>) const { return {}; }
    };
    return std::visit(Visitor{}, value);
}

}  // namespace torvix

/*
 * Converts JSON values to the types that schema items hold, and back, refusing unsuitable ones
 * with a SchemaLoadError that names the key. Text, dates and paths first pass through
 * require_text, so a blank string is refused for all three. A path may also be checked for
 * characters that do not show and for staying inside the application directory; those checks are
 * open to other callers whose names are keys instead of values.
 */
#include "client/updater/manifest/value_codecs.hpp"

#include <cstdio>
#include <limits>

#include "common/util/iso_date.hpp"
#include "client/updater/manifest/schema_path.hpp"
#include "common/util/quote.hpp"
#include "common/util/utf8.hpp"

namespace torvix {
namespace {

// Besides control characters, the two ranges cover Unicode's bidirectional embeddings and
// overrides, and its isolates. These are invisible themselves but change the order in which the
// text around them is shown.
bool is_undisplayable(char32_t code_point) {
    return is_control_code_point(code_point) || (code_point >= 0x202A && code_point <= 0x202E) ||
           (code_point >= 0x2066 && code_point <= 0x2069);
}

// Pads to at least four hex digits, so a line feed gives "U+000A". Even eight digits with the
// prefix and the terminator take 11 characters, which fits the buffer.
std::string code_point_name(char32_t code_point) {
    char name[16];
    std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(code_point));
    return name;
}

// The text with each character that would not show as itself written as its code point.
std::string visible_text(std::string_view text) {
    std::string visible;
    for (std::size_t position = 0; position < text.size();) {
        const std::size_t start = position;
        const char32_t code_point = decode_utf8(text, position);
        if (is_undisplayable(code_point)) {
            visible += "<" + code_point_name(code_point) + ">";
        } else {
            // decode_utf8 has moved position past the character, so this copies its original bytes
            // without encoding it again.
            visible.append(text.substr(start, position - start));
        }
    }
    return visible;
}

// Being noreturn lets IntegerCodec::load end in a call to this without returning a value.
[[noreturn]] void fail(const IItem& item, std::string_view problem) {
    throw SchemaLoadError("Key " + in_quotes(item.full_path()) + " value " + std::string(problem));
}

}  // namespace

// The returned reference points into the JSON value, so it must not be used after that value is
// changed or destroyed.
const std::string& require_text(const OrderedJson& value, const IItem& item) {
    if (!value.is_string()) fail(item, "is not text");
    const std::string& text = value.get_ref<const std::string&>();
    if (text.empty()) fail(item, "is blank");
    return text;
}

std::string TextCodec::load(const OrderedJson& value, const IItem& item) const {
    return require_text(value, item);
}

std::int64_t IntegerCodec::load(const OrderedJson& value, const IItem& item) const {
    // The JSON library counts unsigned numbers as integers too, so the second test leaves this
    // branch the signed ones, such as a parsed -5.
    if (value.is_number_integer() && !value.is_number_unsigned()) return value.get<std::int64_t>();
    // An unsigned JSON integer is one too large for a signed one unless it fits.
    if (value.is_number_unsigned()) {
        const auto number = value.get<std::uint64_t>();
        // The limit is compared as unsigned, before the cast. 9223372036854775807 is accepted;
        // 9223372036854775808 falls through to the error, as do fractions and text.
        if (number <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
            return static_cast<std::int64_t>(number);
        }
    }
    fail(item, "is not an integer");
}

// Gives an item that has not been loaded a valid date, 1 January of year 1; zeroed fields would
// mean month 0 and day 0.
std::chrono::year_month_day DateCodec::initial() const {
    return std::chrono::year_month_day{std::chrono::year{1}, std::chrono::month{1}, std::chrono::day{1}};
}

std::chrono::year_month_day DateCodec::load(const OrderedJson& value, const IItem& item) const {
    const std::string& text = require_text(value, item);
    const auto date = try_parse_iso_date(text);
    if (!date) fail(item, in_quotes(text) + " is not an ISO date");
    return *date;
}

OrderedJson DateCodec::save(const std::chrono::year_month_day& value) const {
    return format_iso_date(value);
}

bool BooleanCodec::load(const OrderedJson& value, const IItem& item) const {
    if (!value.is_boolean()) fail(item, "is not a boolean");
    return value.get<bool>();
}

std::filesystem::path PathCodec::load(const OrderedJson& value, const IItem& item) const {
    const std::string& text = require_text(value, item);
    // The check works on the document's own text, before it is converted to the platform's form.
    if (rule == PathRule::INSIDE_APPLICATION_DIRECTORY) check_relative_path_inside(text, item.full_path());
    return path_from_document_text(text);
}

OrderedJson PathCodec::save(const std::filesystem::path& value) const {
    return path_text(value);
}

void check_displayable_name(std::string_view text, std::string_view item_path) {
    for (std::size_t position = 0; position < text.size();) {
        const char32_t code_point = decode_utf8(text, position);
        if (!is_undisplayable(code_point)) continue;
        // The item path is made visible as well, since it can contain the refused name when that
        // name is a key. The first such character ends the check.
        throw SchemaLoadError("Key " + in_quotes(visible_text(item_path)) + " value " + in_quotes(visible_text(text)) +
                              " holds " + code_point_name(code_point) +
                              ", a control or bidirectional-override character, which a name may not hold");
    }
}

void check_relative_path_inside(std::string_view text, std::string_view item_path) {
    // Comes first so that the message below can quote the text as it stands.
    check_displayable_name(text, item_path);
    if (!is_relative_path_inside(text)) {
        throw SchemaLoadError("Key " + in_quotes(item_path) + " value " + in_quotes(text) +
                              " is not a relative path inside the application directory");
    }
}

}  // namespace torvix

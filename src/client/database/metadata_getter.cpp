/*
 * Reads typed values from one JSON object and reports what is wrong with a key in a uniform
 * message. Each getter looks the key up through find(), then checks the type, then any bounds, and
 * only then returns the value. Faults found by these checks go through fail(), which hands the
 * message to raise_, so whoever supplies raise_ chooses the exception. A bad escape in a string is
 * different: the decoder's JsonDecodeError passes straight through.
 */
#include "client/database/metadata_getter.hpp"

#include <cmath>

#include "client/database/json_string.hpp"
#include "common/util/iso_date.hpp"
#include "client/database/tease_property.hpp"
#include "common/util/utf8.hpp"

namespace torvix {

namespace {

std::string key_message(std::string_view key, std::string_view rest) {
    return std::string{"Key "} + in_quotes(key) + std::string{rest};
}

std::string key_value_message(std::string_view key, std::string_view value, std::string_view rest) {
    return std::string{"Key "} + in_quotes(key) + " value " + in_quotes(value) + std::string{rest};
}

}  // namespace

const JsonNode* MetadataGetter::find(std::string_view key) const {
    const JsonNode* value = object_.find(key);
    // A null counts as missing, so defaults apply to it too. As the lookup takes the last
    // duplicate, {"a":1,"a":null} reads as having no "a".
    return value == nullptr || value->is_null() ? nullptr : value;
}

// Must not return: the getters dereference their value right after a failed null check and rely on
// control ending here.
void MetadataGetter::fail(const std::string& message) const {
    raise_(message);
    // The raise functions always throw; this keeps the contract if one ever returns.
    throw std::logic_error(message);
}

void MetadataGetter::fail_missing(std::string_view key) const { fail(key_message(key, " is missing")); }

// Serves integers and decimals alike, because the caller makes the comparisons and passes the
// numbers as text. `below` may be true only when min_text is set, and `above` only when max_text
// is set.
void MetadataGetter::check_range(std::string_view key, const std::string& value_text, bool below, bool above,
                                 const std::optional<std::string>& min_text,
                                 const std::optional<std::string>& max_text) const {
    if (!below && !above) return;
    if (min_text && max_text) {
        fail(key_value_message(key, value_text,
                               " is out of range " + in_quotes(*min_text) + " to " + in_quotes(*max_text)));
    }
    if (min_text) fail(key_value_message(key, value_text, " should be " + in_quotes(*min_text) + " or greater"));
    // Reached when there is no lower bound, so the failure must be `above`, and max_text therefore
    // holds a value.
    fail(key_value_message(key, value_text, " should be " + in_quotes(*max_text) + " or less"));
}

std::string MetadataGetter::get_str(std::string_view key) const {
    const JsonNode* value = find(key);
    if (value == nullptr) fail_missing(key);
    if (value->type() != JsonNode::Type::STRING) fail(key_message(key, " is not a string"));
    return value->string_value();
}

void MetadataGetter::append_str(std::string_view key, std::string& out, std::size_t max_size) const {
    const JsonNode* value = find(key);
    if (value == nullptr) fail_missing(key);
    if (value->type() != JsonNode::Type::STRING) fail(key_message(key, " is not a string"));
    // `out` may already hold earlier text, so the limit applies to what this call adds: with 100
    // bytes present and a max_size of 50, a total of 150 passes and 151 fails.
    const std::size_t start = out.size();
    append_unescaped_json_string(value->escaped_string(), out);
    // The limit counts decoded bytes, so it can be tested only after appending; on failure the
    // text is already in `out`.
    if (out.size() - start > max_size) fail(key_message(key, " is too long"));
}

std::string MetadataGetter::get_str_or_blank(std::string_view key) const {
    const JsonNode* value = find(key);
    // Only a missing or null member gives the blank; a value of another type is still an error.
    if (value == nullptr) return {};
    if (value->type() != JsonNode::Type::STRING) fail(key_message(key, " is not a string"));
    return value->string_value();
}

std::int64_t MetadataGetter::get_int(std::string_view key, std::optional<std::int64_t> min_value,
                                     std::optional<std::int64_t> max_value,
                                     std::optional<std::int64_t> default_value) const {
    const JsonNode* value = find(key);
    if (value == nullptr) {
        // The default is returned as it is, without being held against the bounds.
        if (default_value) return *default_value;
        fail_missing(key);
    }
    // The number's written form counts, so 1.0 is a DECIMAL node and is refused here.
    if (value->type() != JsonNode::Type::INTEGER) fail(key_message(key, " is not an integer"));
    // Has to come before the value is used: integer_value() would give the clamped int64 limit,
    // which could pass the bounds as if it were the real number.
    if (value->is_out_of_range()) fail(key_value_message(key, value->text(), " is out of range"));
    const std::int64_t number = value->integer_value();
    const auto optional_text = [](std::optional<std::int64_t> bound) {
        return bound ? std::optional<std::string>{std::to_string(*bound)} : std::nullopt;
    };
    check_range(key, std::to_string(number), min_value && number < *min_value, max_value && number > *max_value,
                optional_text(min_value), optional_text(max_value));
    return number;
}

double MetadataGetter::get_float(std::string_view key, std::optional<double> min_value,
                                 std::optional<double> max_value, std::optional<double> default_value) const {
    const JsonNode* value = find(key);
    if (value == nullptr) {
        if (default_value) return *default_value;
        fail_missing(key);
    }
    // Integers are accepted as decimals, so 3 reads as 3.0.
    if (value->type() != JsonNode::Type::INTEGER && value->type() != JsonNode::Type::DECIMAL) {
        fail(key_message(key, " is not a decimal"));
    }
    const double number = value->decimal_value();
    // Being out of range for an int64 is no obstacle here if a double can hold the magnitude: 2^70
    // is accepted, while 1e400 is infinite and refused.
    if (value->is_out_of_range() && !std::isfinite(number)) {
        fail(key_value_message(key, value->text(), " is out of range"));
    }
    const auto optional_text = [](std::optional<double> bound) {
        return bound ? std::optional<std::string>{float_text(*bound)} : std::nullopt;
    };
    check_range(key, float_text(number), min_value && number < *min_value, max_value && number > *max_value,
                optional_text(min_value), optional_text(max_value));
    return number;
}

std::chrono::year_month_day MetadataGetter::get_date(std::string_view key) const {
    const JsonNode* value = find(key);
    if (value == nullptr) fail_missing(key);
    if (value->type() != JsonNode::Type::STRING) fail(key_message(key, " is not a string"));
    const std::string text = value->string_value();
    const auto date = try_parse_iso_date(text);
    if (!date) fail(key_value_message(key, text, " is not a valid ISO date"));
    return *date;
}

bool MetadataGetter::get_bool_or_default(std::string_view key, bool default_value) const {
    const JsonNode* value = find(key);
    if (value == nullptr) return default_value;
    if (value->type() == JsonNode::Type::BOOL) return value->boolean_value();
    if (value->type() == JsonNode::Type::STRING) {
        // Strings are accepted in any letter case, such as "True" or "FALSE". Other strings, and
        // numbers such as 0 and 1, end in the error below.
        const std::string lower = to_lower(value->string_value());
        if (lower == "true") return true;
        if (lower == "false") return false;
    }
    fail(key_value_message(key, value->text(), " is not a valid boolean"));
}

// The result points at the entries inside the node rather than copying them, so it must not
// outlive the object read. A missing key and an empty list both give an empty result.
std::vector<const JsonNode*> MetadataGetter::get_dict_list_or_empty(std::string_view key) const {
    const JsonNode* value = find(key);
    if (value == nullptr) return {};
    if (value->type() != JsonNode::Type::ARRAY) fail(key_message(key, " is not a list"));
    std::vector<const JsonNode*> entries;
    entries.reserve(value->items().size());
    for (std::size_t index = 0; index < value->items().size(); ++index) {
        const JsonNode& entry = value->items()[index];
        if (entry.type() != JsonNode::Type::OBJECT) {
            // Entries are numbered from 0 in the message. A null entry is refused as well, since
            // find()'s treatment of null covers only the member itself.
            fail(key_message(key, " list entry #" + std::to_string(index) + " is not a dictionary"));
        }
        entries.push_back(&entry);
    }
    return entries;
}

}  // namespace torvix

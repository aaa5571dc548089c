/*
 * Turns values of simdjson's forward-only On-Demand parser into JsonNode trees, or walks them just
 * to find faults. read_json_node() and validate_json_value() both switch on the value's type,
 * recurse into containers with the depth raised by one, and share the helpers for keys, numbers
 * and literals. Parser errors pass through take_json() and become exceptions, so a fault anywhere
 * ends the whole walk. Strings in a built tree are not decoded here, so check_json_node_strings()
 * is the second step that makes reading as strict as validating.
 */
#include "client/database/json_node_reader.hpp"

#include "common/util/quote.hpp"

namespace torvix {

namespace ondemand = simdjson::ondemand;

std::string_view string_token_body(std::string_view token) {
    // Searches back from the end because the token may carry trailing white space. For "ab"
    // followed by two spaces, end drops from 6 to 4 and the body is the 2 characters from offset
    // 1.
    std::size_t end = token.size();
    while (end > 0 && token[end - 1] != '"') --end;
    // A lone quote leaves end at 1 and an empty token leaves it at 0, so both are refused, the
    // latter before front() is evaluated.
    if (end < 2 || token.front() != '"') throw JsonDecodeError("Malformed string");
    return token.substr(1, end - 2);
}

std::string read_json_key(ondemand::field& field) {
    // The raw key starts after its opening quote; valid JSON guarantees a closing quote.
    const char* const start = field.key().raw();
    const char* end = start;
    bool has_escape = false;
    while (*end != '"') {
        // Steps over the character after a backslash so that an escaped quote does not end the
        // key: a\"b is 4 raw characters and decodes to 3.
        if (*end == '\\') {
            has_escape = true;
            ++end;
        }
        ++end;
    }
    const std::string_view body{start, static_cast<std::size_t>(end - start)};
    // Keys without escapes are copied directly, which spares the common case the decoder.
    return has_escape ? unescape_json_string(body) : std::string{body};
}

namespace {

bool is_ascii_digit(char c) { return c >= '0' && c <= '9'; }

bool is_json_white_space(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }

std::string_view trimmed_token(std::string_view token) {
    while (!token.empty() && is_json_white_space(token.back())) token.remove_suffix(1);
    return token;
}

// The start of a bad token, quoted for a message.
std::string quoted_token(std::string_view token) {
    constexpr std::size_t SHOWN = 32;
    token = trimmed_token(token);
    return in_quotes(token.size() > SHOWN ? std::string{token.substr(0, SHOWN)} + "..." : std::string{token});
}

// Called before a container is opened. Since recursion goes through containers only, this also
// bounds the call depth; a scalar inside the deepest permitted container is still accepted.
void check_nesting(int depth) {
    if (depth >= MAX_JSON_NESTING_DEPTH) {
        throw JsonDecodeError("Nesting deeper than " + std::to_string(MAX_JSON_NESTING_DEPTH) + " levels");
    }
}

JsonNode read_number(ondemand::value& value) {
    // The raw token is kept from the start because both the out-of-range node and the error
    // message need the number's text if the conversion fails.
    const std::string_view token = value.raw_json_token();
    ondemand::number number;
    if (const auto error = value.get_number().get(number); error != simdjson::SUCCESS) {
        // Valid JSON that no 64-bit integer or double holds (2^70, 1e400); the parser cannot say
        // which, so the grammar decides between that and a malformed number.
        if (error == simdjson::NUMBER_ERROR) {
            // The token is trimmed first, as the grammar check accepts no trailing white space and
            // the node keeps this text for messages.
            if (is_json_number_text(trimmed_token(token))) return JsonNode::out_of_range_number(trimmed_token(token));
            throw JsonDecodeError("Invalid number " + quoted_token(token));
        }
        throw JsonParserError(error);
    }
    // The parser reports an integer as unsigned only when it does not fit the signed type:
    // 9223372036854775807 stays an INTEGER node, while 9223372036854775808 becomes a DECIMAL one.
    switch (number.get_number_type()) {
        case ondemand::number_type::signed_integer: return JsonNode::integer(number.get_int64());
        case ondemand::number_type::unsigned_integer:
            // Too large for the records' integers; keep its magnitude.
            return JsonNode::decimal(static_cast<double>(number.get_uint64()));
        case ondemand::number_type::floating_point_number: return JsonNode::decimal(number.get_double());
    }
    return JsonNode::decimal(number.as_double());
}

}  // namespace

// Moves i through the sign, integer part, fraction and exponent in turn. An optional part may be
// absent, but once begun it needs at least one digit, so "1." and "1e+" fail while "-0.5e3"
// passes.
bool is_json_number_text(std::string_view text) {
    std::size_t i = 0;
    const auto digits = [&] {
        const std::size_t start = i;
        while (i < text.size() && is_ascii_digit(text[i])) ++i;
        return i > start;
    };
    if (i < text.size() && text[i] == '-') ++i;
    // After a leading 0 no further digit is taken, so "01" stops at offset 1 and fails the final
    // length test. In the other branch the call to digits() is what moves past the integer part.
    if (i < text.size() && text[i] == '0') {
        ++i;
    } else if (i >= text.size() || text[i] < '1' || text[i] > '9' || !digits()) {
        return false;
    }
    if (i < text.size() && text[i] == '.') {
        ++i;
        if (!digits()) return false;
    }
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
        if (!digits()) return false;
    }
    return i == text.size();
}

namespace {

// The parser tells a boolean by its first character, so a misspelt literal such as "trux" also
// arrives here and is caught by get_bool().
bool read_bool_literal(ondemand::value& value) {
    const std::string_view token = value.raw_json_token();
    bool result = false;
    if (value.get_bool().get(result) != simdjson::SUCCESS) {
        throw JsonDecodeError("Invalid literal " + quoted_token(token));
    }
    return result;
}

}  // namespace

void check_null_literal(ondemand::value& value) {
    const std::string_view token = value.raw_json_token();
    bool is_null = false;
    // A parser error and a plain "not null" answer both mean a bad literal here, because the
    // caller has already seen a token that begins like null.
    if (value.is_null().get(is_null) != simdjson::SUCCESS || !is_null) {
        throw JsonDecodeError("Invalid literal " + quoted_token(token));
    }
}

// Finds where the root closes by counting brackets outside strings, without checking the content
// or telling the two bracket kinds apart. In {"a":1} x the root closes at offset 6 and the result
// is 8.
std::optional<std::size_t> try_find_data_after_root(std::string_view text) {
    std::size_t position = 0;
    while (position < text.size() && is_json_white_space(text[position])) ++position;
    if (position == text.size() || (text[position] != '{' && text[position] != '[')) return std::nullopt;
    std::size_t depth = 0;
    bool in_string = false;
    for (; position < text.size(); ++position) {
        const char c = text[position];
        if (in_string) {
            if (c == '\\') {
                // Together with the loop's own step this passes over the escaped character, so \"
                // does not end the string.
                ++position;
            } else if (c == '"') {
                in_string = false;
            }
            continue;
        }
        if (c == '"') {
            in_string = true;
        } else if (c == '{' || c == '[') {
            ++depth;
        } else if (c == '}' || c == ']') {
            // The root's opening bracket has already raised depth to 1, and the loop stops at 0,
            // so the unsigned count cannot wrap.
            if (--depth == 0) break;
        }
    }
    // The test is >= because a backslash as the last character moves position one past the size.
    if (position >= text.size()) return std::nullopt;
    ++position;
    while (position < text.size() && is_json_white_space(text[position])) ++position;
    if (position == text.size()) return std::nullopt;
    return position;
}

JsonNode read_json_node(ondemand::value value, int depth) {
    switch (take_json(value.type())) {
        case ondemand::json_type::object: {
            check_nesting(depth);
            ondemand::object object = take_json(value.get_object());
            std::vector<JsonMember> members;
            // Most objects of the data files are pages of two members; growing from one costs
            // an allocation per page.
            members.reserve(4);
            for (auto field_result : object) {
                ondemand::field field = take_json(std::move(field_result));
                std::string key = read_json_key(field);
                // Members are kept in document order, duplicates included; JsonNode::find()
                // settles which one counts. The child is read to its end before the loop asks the
                // parser for the next field.
                members.push_back(JsonMember{std::move(key), read_json_node(field.value(), depth + 1)});
            }
            return JsonNode::object(std::move(members));
        }
        case ondemand::json_type::array: {
            check_nesting(depth);
            ondemand::array array = take_json(value.get_array());
            std::vector<JsonNode> items;
            items.reserve(8);
            for (auto item : array) items.push_back(read_json_node(take_json(std::move(item)), depth + 1));
            return JsonNode::array(std::move(items));
        }
        case ondemand::json_type::string: {
            const std::string_view token = value.raw_json_token();
            // Make sure the parser accepts it as a string before keeping the view.
            take_json(value.get_raw_json_string());
            // Only the quotes are checked at this point. A bad escape or control character shows
            // up when the string is decoded or when check_json_node_strings() runs.
            return JsonNode::string(string_token_body(token));
        }
        case ondemand::json_type::number: return read_number(value);
        case ondemand::json_type::boolean: return JsonNode::boolean(read_bool_literal(value));
        case ondemand::json_type::null:
            check_null_literal(value);
            return JsonNode{};
    }
    throw JsonDecodeError("Unknown value type");
}

void validate_json_value(ondemand::value value, std::string& scratch, int depth) {
    switch (take_json(value.type())) {
        case ondemand::json_type::object: {
            check_nesting(depth);
            ondemand::object object = take_json(value.get_object());
            for (auto field_result : object) {
                ondemand::field field = take_json(std::move(field_result));
                // The name is dropped; the call is made for the exception that a bad escape in the
                // key raises.
                read_json_key(field);
                validate_json_value(field.value(), scratch, depth + 1);
            }
            return;
        }
        case ondemand::json_type::array: {
            check_nesting(depth);
            ondemand::array array = take_json(value.get_array());
            for (auto item : array) validate_json_value(take_json(std::move(item)), scratch, depth + 1);
            return;
        }
        case ondemand::json_type::string: {
            const std::string_view body = string_token_body(value.raw_json_token());
            take_json(value.get_raw_json_string());
            // One scratch buffer serves every level of the recursion, since nothing in it is
            // needed once this call returns.
            check_json_string(body, scratch);
            return;
        }
        // Throws on a malformed number, but lets one that is merely out of range pass, as that is
        // valid JSON.
        case ondemand::json_type::number: read_number(value); return;
        case ondemand::json_type::boolean: read_bool_literal(value); return;
        case ondemand::json_type::null: check_null_literal(value); return;
    }
}

void check_json_node_strings(const JsonNode& node, std::string& scratch) {
    switch (node.type()) {
        case JsonNode::Type::STRING: check_json_string(node.escaped_string(), scratch); return;
        case JsonNode::Type::ARRAY:
            for (const JsonNode& item : node.items()) check_json_node_strings(item, scratch);
            return;
        case JsonNode::Type::OBJECT:
            // Only the values are visited: keys were decoded by read_json_key() when the node was
            // built.
            for (const JsonMember& member : node.members()) check_json_node_strings(member.value, scratch);
            return;
        default: return;
    }
}

}  // namespace torvix

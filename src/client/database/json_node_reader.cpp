#include "client/database/json_node_reader.hpp"

namespace torvix {

namespace ondemand = simdjson::ondemand;

std::string_view string_token_body(std::string_view token) {
    std::size_t end = token.size();
    while (end > 0 && token[end - 1] != '"') --end;
    if (end < 2 || token.front() != '"') throw JsonDecodeError("Malformed string");
    return token.substr(1, end - 2);
}

std::string read_json_key(ondemand::field& field) {
    // The raw key starts after its opening quote; valid JSON guarantees a closing quote.
    const char* const start = field.key().raw();
    const char* end = start;
    bool has_escape = false;
    while (*end != '"') {
        if (*end == '\\') {
            has_escape = true;
            ++end;
        }
        ++end;
    }
    const std::string_view body{start, static_cast<std::size_t>(end - start)};
    return has_escape ? unescape_json_string(body) : std::string{body};
}

namespace {

JsonNode read_number(ondemand::value& value) {
    ondemand::number number = take_json(value.get_number());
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

JsonNode read_json_node(ondemand::value value) {
    switch (take_json(value.type())) {
        case ondemand::json_type::object: {
            ondemand::object object = take_json(value.get_object());
            std::vector<JsonMember> members;
            // Most objects of the data files are pages of two members; growing from one costs
            // an allocation per page.
            members.reserve(4);
            for (auto field_result : object) {
                ondemand::field field = take_json(std::move(field_result));
                std::string key = read_json_key(field);
                members.push_back(JsonMember{std::move(key), read_json_node(field.value())});
            }
            return JsonNode::object(std::move(members));
        }
        case ondemand::json_type::array: {
            ondemand::array array = take_json(value.get_array());
            std::vector<JsonNode> items;
            items.reserve(8);
            for (auto item : array) items.push_back(read_json_node(take_json(std::move(item))));
            return JsonNode::array(std::move(items));
        }
        case ondemand::json_type::string: {
            const std::string_view token = value.raw_json_token();
            // Make sure the parser accepts it as a string before keeping the view.
            take_json(value.get_raw_json_string());
            return JsonNode::string(string_token_body(token));
        }
        case ondemand::json_type::number: return read_number(value);
        case ondemand::json_type::boolean: return JsonNode::boolean(take_json(value.get_bool()));
        case ondemand::json_type::null:
            if (!value.is_null()) throw JsonDecodeError("Invalid literal");
            return JsonNode{};
    }
    throw JsonDecodeError("Unknown value type");
}

void validate_json_value(ondemand::value value, std::string& scratch) {
    switch (take_json(value.type())) {
        case ondemand::json_type::object: {
            ondemand::object object = take_json(value.get_object());
            for (auto field_result : object) {
                ondemand::field field = take_json(std::move(field_result));
                read_json_key(field);
                validate_json_value(field.value(), scratch);
            }
            return;
        }
        case ondemand::json_type::array: {
            ondemand::array array = take_json(value.get_array());
            for (auto item : array) validate_json_value(take_json(std::move(item)), scratch);
            return;
        }
        case ondemand::json_type::string: {
            const std::string_view body = string_token_body(value.raw_json_token());
            take_json(value.get_raw_json_string());
            check_json_string(body, scratch);
            return;
        }
        case ondemand::json_type::number: read_number(value); return;
        case ondemand::json_type::boolean: take_json(value.get_bool()); return;
        case ondemand::json_type::null:
            if (!value.is_null()) throw JsonDecodeError("Invalid literal");
            return;
    }
}

void check_json_node_strings(const JsonNode& node, std::string& scratch) {
    switch (node.type()) {
        case JsonNode::Type::STRING: check_json_string(node.escaped_string(), scratch); return;
        case JsonNode::Type::ARRAY:
            for (const JsonNode& item : node.items()) check_json_node_strings(item, scratch);
            return;
        case JsonNode::Type::OBJECT:
            for (const JsonMember& member : node.members()) check_json_node_strings(member.value, scratch);
            return;
        default: return;
    }
}

}  // namespace torvix

#pragma once

#include <simdjson.h>

#include <string>
#include <utility>

#include "client/database/json_node.hpp"
#include "client/database/json_string.hpp"

namespace torvix {

// The value of a simdjson result; a parser error becomes a JsonDecodeError with its reason.
template <typename T>
T take_json(simdjson::simdjson_result<T>&& result) {
    T value{};
    const simdjson::error_code error = std::move(result).get(value);
    if (error != simdjson::SUCCESS) throw JsonDecodeError(simdjson::error_message(error));
    return value;
}

// Reads one value of an On-Demand document into a node; strings stay views into the document.
JsonNode read_json_node(simdjson::ondemand::value value);

// The member's decoded name.
std::string read_json_key(simdjson::ondemand::field& field);

// Walks the whole value and throws JsonDecodeError where it is not valid JSON. Strings are
// decoded into `scratch`, which is reused, so nothing grows with the document.
void validate_json_value(simdjson::ondemand::value value, std::string& scratch);

// Checks every string of a node read by read_json_node as validate_json_value checks them, so
// that reading and then checking the node finds exactly the faults that validating the value
// finds, in one walk of the document instead of two.
void check_json_node_strings(const JsonNode& node, std::string& scratch);

// The text between a string token's quotes ("..." possibly followed by white space).
std::string_view string_token_body(std::string_view token);

}  // namespace torvix

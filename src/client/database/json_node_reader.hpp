#pragma once

#include <simdjson.h>

#include <optional>
#include <string>
#include <utility>

#include "client/database/json_node.hpp"
#include "client/database/json_string.hpp"
#include "common/util/json_limits.hpp"

namespace torvix {

// A fault found by the parser itself, with its code so that callers can say more about it.
class JsonParserError : public JsonDecodeError {
public:
    explicit JsonParserError(simdjson::error_code code) : JsonDecodeError(simdjson::error_message(code)), code_(code) {}
    [[nodiscard]] simdjson::error_code code() const { return code_; }

private:
    simdjson::error_code code_;
};

// The value of a simdjson result; a parser error becomes a JsonParserError with its reason.
template <typename T>
T take_json(simdjson::simdjson_result<T>&& result) {
    T value{};
    const simdjson::error_code error = std::move(result).get(value);
    if (error != simdjson::SUCCESS) throw JsonParserError(error);
    return value;
}

// Depths count the arrays and objects around a value: the root is at 0, its members at 1, and
// the records of the data files (a tease, an author, an index entry) at 2. A container at
// MAX_JSON_NESTING_DEPTH or deeper is refused, as every other JSON reader of the program does.
inline constexpr int RECORD_JSON_DEPTH = 2;

// Reads one value of an On-Demand document into a node; strings stay views into the document.
// A number too large for the node's types is kept as an out-of-range number (valid JSON,
// refused only where a record needs its value).
JsonNode read_json_node(simdjson::ondemand::value value, int depth = RECORD_JSON_DEPTH);

// The member's decoded name.
std::string read_json_key(simdjson::ondemand::field& field);

// Walks the whole value and throws JsonDecodeError where it is not valid JSON. Strings are
// decoded into `scratch`, which is reused, so nothing grows with the document.
void validate_json_value(simdjson::ondemand::value value, std::string& scratch, int depth);

// Throws JsonDecodeError unless the value is the literal null.
void check_null_literal(simdjson::ondemand::value& value);

// Whether the text is a number by JSON's grammar (whatever its size).
bool is_json_number_text(std::string_view text);

// Where the text has something other than white space after a complete root array or object:
// the offset of that data, or nothing when the root is not complete or nothing follows it.
std::optional<std::size_t> try_find_data_after_root(std::string_view text);

// Checks every string of a node read by read_json_node as validate_json_value checks them, so
// that reading and then checking the node finds exactly the faults that validating the value
// finds, in one walk of the document instead of two.
void check_json_node_strings(const JsonNode& node, std::string& scratch);

// The text between a string token's quotes ("..." possibly followed by white space).
std::string_view string_token_body(std::string_view token);

}  // namespace torvix

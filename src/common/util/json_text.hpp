#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "common/util/json_limits.hpp"
#include "common/util/torvix_error.hpp"

namespace torvix {

using OrderedJson = nlohmann::ordered_json;

// A value could not be written as JSON text (invalid UTF-8 in a string, nesting too deep).
class JsonEncodeError : public TorvixError {
public:
    using TorvixError::TorvixError;
};

// The form of every JSON file the program writes: indent 4, members sorted by code point at
// every level, non-ASCII written as itself, no line feed after the last brace. Throws
// JsonEncodeError instead of writing a string that is not valid UTF-8.
std::string to_indented_sorted_json(const OrderedJson& value);

// Parses JSON text keeping member order; a repeated member replaces the earlier one in the
// earlier one's place. Returns nothing and sets `error` (the parser's message) on any failure:
// bad syntax, a number out of range or nesting deeper than MAX_JSON_NESTING_DEPTH.
std::optional<OrderedJson> try_parse_json(std::string_view text, std::string* error = nullptr);

// The JSON kind's name as messages write it: "dict", "list", "str", "int", "float", "bool", "null".
std::string_view json_kind_name(const OrderedJson& value);

}  // namespace torvix

#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace torvix {

using OrderedJson = nlohmann::ordered_json;

// The form of every JSON file the program writes: indent 4, members sorted by code point at
// every level, non-ASCII written as itself, no line feed after the last brace.
std::string to_indented_sorted_json(const OrderedJson& value);

// Parses JSON text keeping member order; a repeated member replaces the earlier one in the
// earlier one's place. Returns nothing and sets `error` (the parser's message) on failure.
std::optional<OrderedJson> try_parse_json(std::string_view text, std::string* error = nullptr);

// The JSON kind's name as messages write it: "dict", "list", "str", "int", "float", "bool", "null".
std::string_view json_kind_name(const OrderedJson& value);

}  // namespace torvix

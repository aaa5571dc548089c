#pragma once

#include <cstdint>
#include <string_view>

#include "common/util/json_text.hpp"

namespace torvix {

// The check every document root makes before loading its members: the root is an object whose
// "format" member is an integer equal to `expected_format`. Throws SchemaLoadError naming the
// document by `name_of_schema` ("local manifest", "update directory", ...).
void validate_format_field(const OrderedJson& root, std::int64_t expected_format, std::string_view name_of_schema);

}  // namespace torvix

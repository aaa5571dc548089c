#pragma once

#include <string_view>

namespace torvix {

// Variable names: letters and digits of any script, underscores, hyphens and plus signs.
inline constexpr std::string_view VARIABLE_NAME_PATTERN = R"([\w\-\+]+)";
// A reference in query text: a dollar sign followed by a name.
inline constexpr std::string_view VARIABLE_REFERENCE_PATTERN = R"(\$[\w\-\+]+)";

// True when the whole text conforms to VARIABLE_NAME_PATTERN.
bool is_variable_name(std::string_view text);
// True when the whole text conforms to VARIABLE_REFERENCE_PATTERN.
bool is_variable_reference(std::string_view text);

}  // namespace torvix

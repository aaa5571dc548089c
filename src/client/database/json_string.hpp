#pragma once

#include <string>
#include <string_view>

#include "common/util/torvix_error.hpp"

namespace torvix {

// The JSON text of a document is not valid; the message is the parser's reason.
class JsonDecodeError : public TorvixError {
public:
    using TorvixError::TorvixError;
};

// Decodes the body of a JSON string literal (the text between its quotes) and appends it to
// `out`. Lone surrogate escapes become U+FFFD, since the text must stay valid UTF-8.
// Throws JsonDecodeError on a bad escape or a raw control character.
void append_unescaped_json_string(std::string_view body, std::string& out);

[[nodiscard]] std::string unescape_json_string(std::string_view body);

// Checks the body as append_unescaped_json_string would, throwing the same errors; bodies with
// escapes are decoded into `scratch`, others are only scanned.
void check_json_string(std::string_view body, std::string& scratch);

}  // namespace torvix

#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/util/torvix_error.hpp"

namespace torvix {

class ShellWordsError : public TorvixError {
public:
    using TorvixError::TorvixError;
};

// Splits a command line into words as the POSIX shell does before expansion: blanks separate
// words; single quotes keep everything up to the next single quote; double quotes keep everything
// except that a backslash escapes \ " $ ` and a line feed; outside quotes a backslash escapes the
// next character; an escaped line feed joins lines. Nothing is expanded. Throws ShellWordsError.
std::vector<std::string> split_shell_words(std::string_view text);

}  // namespace torvix

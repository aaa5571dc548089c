#pragma once

#include "common/util/torvix_error.hpp"

namespace torvix {

// A malformed postfix chain met while executing it.
class PostfixError : public TorvixError {
public:
    using TorvixError::TorvixError;
    [[nodiscard]] std::string message() const { return what(); }
};

}  // namespace torvix

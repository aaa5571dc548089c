#pragma once

#include "common/util/torvix_error.hpp"

namespace torvix {

// An author object of the tease database could not be decoded.
class AuthorLoadError : public TorvixError {
public:
    using TorvixError::TorvixError;
};

// A tease object of the tease database could not be decoded.
class TeaseLoadError : public TorvixError {
public:
    using TorvixError::TorvixError;
};

}  // namespace torvix

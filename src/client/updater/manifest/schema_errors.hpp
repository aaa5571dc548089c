#pragma once

#include "common/util/torvix_error.hpp"

namespace torvix {

// Raised by every failure to load an update document; the message names the offending key path.
class SchemaLoadError : public TorvixError {
public:
    using TorvixError::TorvixError;
};

// Raised by a key creator that cannot turn a member name into a typed key.
class KeyParseError : public TorvixError {
public:
    using TorvixError::TorvixError;
};

// Raised by a lookup of a key value that a document does not hold.
class SchemaKeyNotFoundError : public TorvixError {
public:
    using TorvixError::TorvixError;
};

}  // namespace torvix

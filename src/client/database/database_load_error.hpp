#pragma once

#include "common/util/torvix_error.hpp"

namespace torvix {

// A data file could not be loaded; the message is the one line the loader reports.
class DatabaseLoadError : public TorvixError {
public:
    using TorvixError::TorvixError;
};

}  // namespace torvix

#pragma once

#include <stdexcept>
#include <string>

namespace torvix {

// Base of every error type that a step of the program raises; each carries one message line.
class TorvixError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace torvix

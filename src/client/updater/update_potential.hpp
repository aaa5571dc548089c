#pragma once

#include <string>

#include "client/updater/update_strategy.hpp"

namespace torvix {

// The verdict shown to the user: whether the plan is worth carrying out, and why.
class UpdatePotential {
public:
    explicit UpdatePotential(const UpdateStrategy& strategy);

    [[nodiscard]] bool is_update_available() const { return is_update_available_; }
    [[nodiscard]] const std::string& message() const { return message_; }

private:
    bool is_update_available_ = false;
    std::string message_;
};

}  // namespace torvix

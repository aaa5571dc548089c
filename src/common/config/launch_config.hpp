#pragma once

#include <string>

#include "common/config/launch_option.hpp"

namespace torvix {

// The settings that the launcher reads.
class ILaunchConfig {
public:
    virtual ~ILaunchConfig() = default;
    [[nodiscard]] virtual LaunchOption launch_option() const = 0;
    [[nodiscard]] virtual std::string custom_launch_command() const = 0;
    [[nodiscard]] virtual bool custom_launch_as_shell() const = 0;
};

}  // namespace torvix

#pragma once

#include <string>

#include "client/config/config_schema.hpp"
#include "common/config/config.hpp"
#include "common/config/launch_config.hpp"
#include "common/system/platform.hpp"

namespace torvix {

// The launch settings of one use, taken from the group of the platform the program runs on
// (macOS shares the Linux settings); an unknown platform always opens with the default handler.
class PlatformLaunchConfig : public ILaunchConfig {
public:
    PlatformLaunchConfig(const IConfig& config, const PlatformLaunchGroup& group, Platform platform = PLATFORM);

    [[nodiscard]] LaunchOption launch_option() const override;
    [[nodiscard]] std::string custom_launch_command() const override;
    [[nodiscard]] bool custom_launch_as_shell() const override { return true; }

private:
    const IConfig& config_;
    const LaunchOptionsGroup* options_;
};

}  // namespace torvix

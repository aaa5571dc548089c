#pragma once

#include "client/config/platform_launch_config.hpp"

namespace torvix {

// Opens the generated HTML summary.
class SummaryLaunchConfig : public PlatformLaunchConfig {
public:
    explicit SummaryLaunchConfig(const IConfig& config, Platform platform = PLATFORM)
        : PlatformLaunchConfig(config, CONFIG_SCHEMA.launch.summary, platform) {}
};

}  // namespace torvix

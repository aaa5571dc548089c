#pragma once

#include "client/config/platform_launch_config.hpp"

namespace torvix {

// Opens tease and author pages.
class OpenLaunchConfig : public PlatformLaunchConfig {
public:
    explicit OpenLaunchConfig(const IConfig& config, Platform platform = PLATFORM)
        : PlatformLaunchConfig(config, CONFIG_SCHEMA.launch.open, platform) {}
};

}  // namespace torvix

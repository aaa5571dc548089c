/*
 * Picks the options group for the platform once, at construction, and reads both settings from it
 * when asked. A null pointer stands for a platform without a group, for which the getters answer
 * with fixed values.
 */
#include "client/config/platform_launch_config.hpp"

namespace torvix {

namespace {

const LaunchOptionsGroup* try_options_for(const PlatformLaunchGroup& group, Platform platform) {
    switch (platform) {
        case Platform::WINDOWS:
            return &group.for_windows;
        case Platform::LINUX:
        case Platform::MACOS:
            return &group.for_linux;
        case Platform::UNKNOWN:
            break;
    }
    return nullptr;
}

}  // namespace

// options_ points into the group passed in, so that group must outlive this object.
PlatformLaunchConfig::PlatformLaunchConfig(const IConfig& config, const PlatformLaunchGroup& group, Platform platform)
    : config_(config), options_(try_options_for(group, platform)) {}

LaunchOption PlatformLaunchConfig::launch_option() const {
    return options_ != nullptr ? options_->launch_option.fetch_enum_value_or_default(config_) : LaunchOption::DEFAULT;
}

std::string PlatformLaunchConfig::custom_launch_command() const {
    return options_ != nullptr ? options_->custom_command.fetch_value_or_default(config_) : std::string{};
}

}  // namespace torvix

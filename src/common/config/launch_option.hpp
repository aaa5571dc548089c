#pragma once

#include <array>

#include "common/util/enum_names.hpp"

namespace torvix {

// How addresses and files are opened; stored as "default", "none" or "custom".
enum class LaunchOption { DEFAULT = 1, NONE = 2, CUSTOM = 3 };

template <>
struct EnumDescription<LaunchOption> {
    static constexpr std::array<EnumMember<LaunchOption>, 3> MEMBERS{{
        {LaunchOption::DEFAULT, "DEFAULT", "1"},
        {LaunchOption::NONE, "NONE", "2"},
        {LaunchOption::CUSTOM, "CUSTOM", "3"},
    }};
};

}  // namespace torvix

#pragma once

#include <array>

#include "common/util/enum_names.hpp"

namespace torvix {

// Whether start-up keeps a snapshot of the loaded catalogue in the user's cache and loads from it
// while the tease file is unchanged; stored as "on" or "off".
enum class CatalogueSnapshotOption { ON = 1, OFF = 2 };

template <>
struct EnumDescription<CatalogueSnapshotOption> {
    static constexpr std::array<EnumMember<CatalogueSnapshotOption>, 2> MEMBERS{{
        {CatalogueSnapshotOption::ON, "ON", "1"},
        {CatalogueSnapshotOption::OFF, "OFF", "2"},
    }};
};

}  // namespace torvix

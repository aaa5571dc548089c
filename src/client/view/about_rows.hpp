#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/system/system_info.hpp"

namespace torvix {

class ILocalManifest;

inline constexpr std::string_view APPLICATION_NAME = "Torvix";
inline constexpr std::string_view APPLICATION_AUTHOR_NAME = "The Torvix developers";
inline constexpr std::int64_t APPLICATION_AUTHOR_ID = 1;

// One row of the about window: a heading, its value and, for addresses, the address that
// "Copy" and "Open" act on.
struct AboutRow {
    std::string heading;
    std::string value;
    std::optional<std::string> url;

    bool operator==(const AboutRow&) const = default;
};

// What the about window shows of the machine and of the runtime the program runs on.
struct AboutSystemFacts {
    std::string architecture;
    std::string operating_system_identifier;
    std::string operating_system_description;
    MemoryInfo memory;
    ProcessorInfo processor;
    std::string runtime_name;
    std::string runtime_version;
};

// The machine's facts as the system reports them now, with the given runtime.
[[nodiscard]] AboutSystemFacts read_about_system_facts(std::string runtime_name, std::string runtime_version);

// The rows of the about window, in order; the manifest may be absent.
[[nodiscard]] std::vector<AboutRow> make_about_rows(const ILocalManifest* local_manifest,
                                                    const AboutSystemFacts& facts);

}  // namespace torvix

/*
 * Parses the line-based texts of meminfo, cpuinfo and os-release without touching the system. Each
 * parser hands a visitor to for_each_key_value, which splits the text into trimmed pairs, and the
 * visitor keeps the values of the keys it knows and ignores the rest. Amounts that are missing or
 * malformed leave their optional empty.
 */
#include "common/system/system_info.hpp"

#include <charconv>
#include <set>
#include <utility>

namespace torvix {
namespace {

std::string_view trim(std::string_view text) {
    // Quotes are stripped along with blanks, so NAME="Debian" gives Debian.
    const auto first = text.find_first_not_of(" \t\"'");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t\"'\r");
    return text.substr(first, last - first + 1);
}

// Calls `visit(key, value)` for every "key<separator>value" line, both trimmed.
template <typename Visitor>
void for_each_key_value(std::string_view text, char separator, Visitor&& visit) {
    while (!text.empty()) {
        const auto end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        const auto split = line.find(separator);
        if (split == std::string_view::npos) continue;
        // Only the first separator splits the line, so a value may contain more of them.
        visit(trim(line.substr(0, split)), trim(line.substr(split + 1)));
    }
}

std::optional<std::uint64_t> parse_unsigned(std::string_view text) {
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Parsing stops at the first character that is not a digit, so "16384 kB" gives 16384; text
    // without leading digits gives nothing.
    if (error != std::errc{} || end == text.data()) return std::nullopt;
    return value;
}

// "/proc/meminfo" amounts are in kibibytes: "MemTotal:  16384 kB".
std::optional<std::uint64_t> kibibytes(std::string_view value) {
    const auto amount = parse_unsigned(value);
    // The bound keeps the multiplication from overflowing; 16384 kB becomes 16777216 bytes.
    if (!amount || *amount > UINT64_MAX / 1024) return std::nullopt;
    return *amount * 1024;
}

}  // namespace

MemoryInfo parse_meminfo(std::string_view meminfo) {
    MemoryInfo info;
    for_each_key_value(meminfo, ':', [&](std::string_view key, std::string_view value) {
        if (key == "MemTotal") info.total_bytes = kibibytes(value);
        if (key == "MemAvailable") info.available_bytes = kibibytes(value);
    });
    return info;
}

ProcessorInfo parse_cpuinfo(std::string_view cpuinfo) {
    ProcessorInfo info;
    std::set<std::pair<std::string, std::string>> cores;
    std::string physical_id;
    unsigned processors = 0;
    for_each_key_value(cpuinfo, ':', [&](std::string_view key, std::string_view value) {
        if (key == "processor") ++processors;
        if (key == "model name" && info.name.empty()) info.name = value;
        if (key == "physical id") physical_id = value;
        // Core ids repeat from one package to the next, so a core is counted by the pair, using
        // the last "physical id" seen above it. Two packages with cores 0 and 1 and two threads
        // per core list 8 processors but give 4 pairs.
        if (key == "core id") cores.emplace(physical_id, value);
    });
    if (!cores.empty()) info.physical_cores = static_cast<unsigned>(cores.size());
    if (processors > 0) info.logical_processors = processors;
    return info;
}

std::string parse_os_release_name(std::string_view os_release) {
    std::string pretty_name;
    std::string name;
    for_each_key_value(os_release, '=', [&](std::string_view key, std::string_view value) {
        if (key == "PRETTY_NAME") pretty_name = value;
        if (key == "NAME") name = value;
    });
    // The plain name serves only when there is no pretty one; without either, the result is empty.
    return pretty_name.empty() ? name : pretty_name;
}

}  // namespace torvix

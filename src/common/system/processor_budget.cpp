/*
 * Turns the texts of control-group files into processor quotas and group paths, and folds quotas
 * into one thread count. The quota parsers give nothing both for malformed text and for a quota
 * without a limit, so neither can lower the count. parse_process_cgroups finds a process's groups,
 * cgroup_path_and_ancestors expands such a path to the groups above it, and
 * combine_processor_budget applies the tightest quota. The code works on its arguments alone and
 * reads nothing from the system.
 */
#include "common/system/processor_budget.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace torvix {
namespace {

std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

std::optional<long long> parse_integer(std::string_view text) {
    text = trimmed(text);
    long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole trimmed text must be a number: "100000\n" parses, while "max" and "12x" give
    // nothing.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<double> quota_of(long long quota, long long period) {
    // The older interface's -1 ends here, and the period check keeps the division below from
    // dividing by zero.
    if (quota <= 0 || period <= 0) return std::nullopt;
    return static_cast<double>(quota) / static_cast<double>(period);
}

}  // namespace

std::optional<double> parse_cgroup2_cpu_max(std::string_view cpu_max) {
    cpu_max = trimmed(cpu_max);
    const auto space = cpu_max.find(' ');
    if (space == std::string_view::npos) return std::nullopt;
    const std::optional<long long> quota = parse_integer(cpu_max.substr(0, space));
    const std::optional<long long> period = parse_integer(cpu_max.substr(space + 1));
    if (!quota || !period) return std::nullopt;
    return quota_of(*quota, *period);
}

std::optional<double> parse_cgroup1_quota(std::string_view quota_us, std::string_view period_us) {
    const std::optional<long long> quota = parse_integer(quota_us);
    const std::optional<long long> period = parse_integer(period_us);
    if (!quota || !period) return std::nullopt;
    return quota_of(*quota, *period);
}

ProcessControlGroups parse_process_cgroups(std::string_view proc_self_cgroup) {
    ProcessControlGroups groups;
    while (!proc_self_cgroup.empty()) {
        const auto end = proc_self_cgroup.find('\n');
        const std::string_view line = proc_self_cgroup.substr(0, end);
        // The view moves past the line before the line is examined, so a `continue` below cannot
        // meet the same line again.
        proc_self_cgroup = end == std::string_view::npos ? std::string_view() : proc_self_cgroup.substr(end + 1);
        // hierarchy-id:controllers:path
        const auto first = line.find(':');
        const auto second = first == std::string_view::npos ? first : line.find(':', first + 1);
        if (second == std::string_view::npos) continue;
        const std::string_view id = line.substr(0, first);
        const std::string_view controllers = line.substr(first + 1, second - first - 1);
        // Only the first two colons split the line, so a path may hold colons of its own.
        const std::string path(line.substr(second + 1));
        if (id == "0" && controllers.empty()) {
            groups.unified = path;
            continue;
        }
        for (std::string_view rest = controllers; !rest.empty();) {
            const auto comma = rest.find(',');
            // Whole names between commas are compared, so "cpuacct" or "cpuset" does not pass for
            // "cpu".
            if (rest.substr(0, comma) == "cpu") groups.cpu_controller = path;
            rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
        }
    }
    return groups;
}

std::vector<std::string> cgroup_path_and_ancestors(std::string_view path) {
    std::vector<std::string> paths;
    std::string current(trimmed(path));
    while (current.size() > 1 && current.back() == '/') current.pop_back();
    if (current.empty() || current.front() != '/') return paths;
    while (true) {
        paths.push_back(current);
        if (current == "/") break;
        const auto slash = current.rfind('/');
        // Cutting "/a" at its slash would leave an empty string, so the root is named outright;
        // reaching it ends the loop.
        current = slash == 0 ? std::string("/") : current.substr(0, slash);
    }
    return paths;
}

unsigned combine_processor_budget(unsigned affinity_count, const std::vector<double>& quotas) {
    unsigned count = std::max(affinity_count, 1U);
    for (const double quota : quotas) {
        // The negated comparison skips NaN as well as zero and negative quotas.
        if (!(quota > 0)) continue;
        const double granted = std::ceil(quota);
        // Comparing as doubles first means that only a value below `count` is converted, which
        // always fits. With 8 processors and quotas of 2.5 and 4, the count drops to 3 and stays
        // there.
        if (granted < static_cast<double>(count)) count = static_cast<unsigned>(granted);
    }
    return std::max(count, 1U);
}

}  // namespace torvix

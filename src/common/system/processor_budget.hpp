#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace torvix {

// The processors this process may keep busy: the CPUs its affinity mask allows, fewer when the
// CPU quota of its control group (or of one above it) grants less time, at least one. Searches
// and loaders size their thread pools by it, so that a process held to 2 of 15 cores starts 2
// threads, not 15. Read from the system on each call: the mask and the quota may change.
[[nodiscard]] unsigned usable_processor_count();

// The pieces, apart so that tests can give them fixed texts.

// The processors a quota grants: "max 100000" (no limit) gives nothing, "150000 100000" 1.5.
[[nodiscard]] std::optional<double> parse_cgroup2_cpu_max(std::string_view cpu_max);
// The same from the older interface's two files: a quota of -1 means no limit.
[[nodiscard]] std::optional<double> parse_cgroup1_quota(std::string_view quota_us, std::string_view period_us);
// The control-group paths of /proc/self/cgroup: the unified one ("0::/a/b") and the one of the
// older cpu controller ("4:cpu,cpuacct:/a/b"); each absent when the file names none.
struct ProcessControlGroups {
    std::optional<std::string> unified;
    std::optional<std::string> cpu_controller;
};
[[nodiscard]] ProcessControlGroups parse_process_cgroups(std::string_view proc_self_cgroup);
// A group's path and every group above it, the group itself first: "/a/b", "/a", "/".
[[nodiscard]] std::vector<std::string> cgroup_path_and_ancestors(std::string_view path);
// The affinity count held to the smallest quota, a partly granted processor counting whole.
[[nodiscard]] unsigned combine_processor_budget(unsigned affinity_count, const std::vector<double>& quotas);

}  // namespace torvix

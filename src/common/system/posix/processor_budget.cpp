/*
 * Works out how many processors this process may use. It counts the CPUs in the affinity mask,
 * collects the CPU quotas of the process's control groups in both the version 2 and version 1
 * layouts, and lets combine_processor_budget make one number of them. Control group files that
 * cannot be opened are passed over, so a system without them yields no quotas.
 */
#include "common/system/processor_budget.hpp"

#include <sched.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <iterator>
#include <memory>
#include <thread>

namespace torvix {
namespace {

std::optional<std::string> try_read_small_file(const std::string& path) {
    std::ifstream in(path);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The CPUs of the affinity mask; the set grows until it holds every CPU the system numbers.
unsigned affinity_processor_count() {
    // The sizes tried double from 1024 to 65536.
    for (int cpus = 1024; cpus <= (1 << 16); cpus *= 2) {
        const std::size_t size = CPU_ALLOC_SIZE(cpus);
        const auto free_set = [](cpu_set_t* set) { CPU_FREE(set); };
        const std::unique_ptr<cpu_set_t, decltype(free_set)> set(CPU_ALLOC(cpus), free_set);
        if (!set) break;
        CPU_ZERO_S(size, set.get());
        if (::sched_getaffinity(0, size, set.get()) == 0) return static_cast<unsigned>(CPU_COUNT_S(size, set.get()));
        // EINVAL is how the kernel reports a set that is too small; a larger set would not cure
        // another error.
        if (errno != EINVAL) break;
    }
    // hardware_concurrency may return 0 when the count is unknown, so the result is kept at 1 or
    // more.
    return std::max(1U, std::thread::hardware_concurrency());
}

std::vector<double> control_group_quotas() {
    std::vector<double> quotas;
    const std::optional<std::string> cgroups = try_read_small_file("/proc/self/cgroup");
    if (!cgroups) return quotas;
    const ProcessControlGroups groups = parse_process_cgroups(*cgroups);
    if (groups.unified) {
        // A quota on a parent group binds the groups below it too, so the levels above count as
        // well.
        for (const std::string& path : cgroup_path_and_ancestors(*groups.unified)) {
            // The root adds nothing to the mount point: "/" gives "/sys/fs/cgroup" and "/a" gives
            // "/sys/fs/cgroup/a".
            const std::string folder = "/sys/fs/cgroup" + (path == "/" ? std::string() : path);
            if (const auto text = try_read_small_file(folder + "/cpu.max")) {
                if (const auto quota = parse_cgroup2_cpu_max(*text)) quotas.push_back(*quota);
            }
        }
    }
    if (groups.cpu_controller) {
        // The version 1 controller may be mounted under either name, so both are tried.
        for (const char* mount : {"/sys/fs/cgroup/cpu,cpuacct", "/sys/fs/cgroup/cpu"}) {
            for (const std::string& path : cgroup_path_and_ancestors(*groups.cpu_controller)) {
                const std::string folder = mount + (path == "/" ? std::string() : path);
                const auto quota = try_read_small_file(folder + "/cpu.cfs_quota_us");
                const auto period = try_read_small_file(folder + "/cpu.cfs_period_us");
                // Version 1 keeps the CPU time allowed and the period it applies to in separate
                // files, and one means nothing without the other.
                if (!quota || !period) continue;
                if (const auto cpus = parse_cgroup1_quota(*quota, *period)) quotas.push_back(*cpus);
            }
        }
    }
    return quotas;
}

}  // namespace

unsigned usable_processor_count() {
    return combine_processor_budget(affinity_processor_count(), control_group_quotas());
}

}  // namespace torvix

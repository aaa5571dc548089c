/*
 * Checks how the number of usable processors is worked out from control group quotas and thread
 * affinity. The parsers are given file contents as strings, so no control group has to exist.
 * Their results stand for the inputs of combine_processor_budget(), which is tested on its own
 * table. The last test asks the running system, from a thread with narrowed affinity.
 */
#include "common/system/processor_budget.hpp"

#include <gtest/gtest.h>
#include <sched.h>

#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace torvix {
namespace {

TEST(ProcessorBudget, QuotaFilesGiveTheProcessorsGranted) {
    struct Case {
        std::string cpu_max;
        std::optional<double> expected;
    };
    // The text is a quota and a period, and the result is their quotient: 150000 / 100000 gives
    // 1.5. "max" means no limit. Unreadable text, a zero period and a negative quota also give no
    // limit, not an error.
    const std::vector<Case> cases{
        {"max 100000\n", std::nullopt}, {"200000 100000\n", 2.0}, {"150000 100000", 1.5},
        {"50000 100000\n", 0.5},        {"", std::nullopt},        {"garbage", std::nullopt},
        {"100000 0", std::nullopt},     {"-5 100000", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(parse_cgroup2_cpu_max(c.cpu_max), c.expected) << c.cpu_max;
    // The older files hold quota and period separately, and a quota of -1 means unlimited.
    EXPECT_EQ(parse_cgroup1_quota("-1\n", "100000\n"), std::nullopt);
    EXPECT_EQ(parse_cgroup1_quota("300000\n", "100000\n"), 3.0);
    EXPECT_EQ(parse_cgroup1_quota("x", "100000"), std::nullopt);
}

TEST(ProcessorBudget, ControlGroupsOfTheProcessAndTheirAncestors) {
    const ProcessControlGroups unified = parse_process_cgroups("0::/user.slice/session-2.scope\n");
    EXPECT_EQ(unified.unified, "/user.slice/session-2.scope");
    EXPECT_EQ(unified.cpu_controller, std::nullopt);
    // The cpu controller shares its line with another, so its name has to be found within a
    // comma-separated list.
    const ProcessControlGroups older =
        parse_process_cgroups("12:memory:/docker/abc\n4:cpu,cpuacct:/docker/abc\n1:name=systemd:/docker/abc\n");
    EXPECT_EQ(older.unified, std::nullopt);
    EXPECT_EQ(older.cpu_controller, "/docker/abc");
    EXPECT_EQ(parse_process_cgroups("").unified, std::nullopt);

    // The order runs from the group itself up to the root, with a trailing slash dropped. A path
    // that isn't absolute gives an empty list.
    EXPECT_EQ(cgroup_path_and_ancestors("/a/b/"), (std::vector<std::string>{"/a/b", "/a", "/"}));
    EXPECT_EQ(cgroup_path_and_ancestors("/"), (std::vector<std::string>{"/"}));
    EXPECT_TRUE(cgroup_path_and_ancestors("relative").empty());
}

TEST(ProcessorBudget, TheSmallestQuotaHoldsTheAffinityCountRoundedUp) {
    struct Case {
        unsigned affinity;
        std::vector<double> quotas;
        unsigned expected;
    };
    // The smallest quota is rounded up and then capped by the affinity: 15 with 8.0 and 3.0 gives
    // 3, 1.5 gives 2, and 2 with 8.0 stays 2. The result is at least 1, even for an affinity of 0.
    const std::vector<Case> cases{
        {15, {}, 15}, {15, {2.0}, 2}, {15, {1.5}, 2}, {15, {0.5}, 1}, {2, {8.0}, 2},
        {15, {8.0, 3.0}, 3}, {0, {}, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(combine_processor_budget(c.affinity, c.quotas), c.expected) << c.affinity;
    }
}

TEST(ProcessorBudget, AThreadHeldToOneCpuMayUseOneProcessor) {
    unsigned inside = 0;
    unsigned outside = usable_processor_count();
    // Affinity set for id 0 applies to the calling thread, so a thread of its own keeps the rest
    // of the test program unrestricted.
    std::thread held([&inside] {
        cpu_set_t one;
        CPU_ZERO(&one);
        // The CPU the thread is running on is one it may use, whereas a fixed number might lie
        // outside the permitted set.
        CPU_SET(static_cast<int>(::sched_getcpu() < 0 ? 0 : ::sched_getcpu()), &one);
        // On failure this returns from the lambda alone. inside then stays 0 and the check after
        // join() fails as well.
        ASSERT_EQ(::sched_setaffinity(0, sizeof one, &one), 0);
        inside = usable_processor_count();
    });
    held.join();
    EXPECT_EQ(inside, 1U);
    EXPECT_GE(outside, 1U);
    // hardware_concurrency() may return 0 when the count is unknown, hence the lower bound of 1.
    EXPECT_LE(outside, std::max(1U, std::thread::hardware_concurrency()));
}

}  // namespace
}  // namespace torvix

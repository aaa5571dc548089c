/*
 * Checks the parsers for the memory, processor and system name texts, then the functions that read
 * the real machine. The parsers take plain strings, which lets the tests give exact numbers and
 * damaged input. The last test can check only bounds, because its values differ by machine.
 */
#include "common/system/system_info.hpp"

#include <gtest/gtest.h>

namespace torvix {
namespace {

TEST(SystemInfoTest, MeminfoAmountsAreKibibytes) {
    // The amounts are multiplied by 1024, so 16384 kB becomes 16777216 bytes. The resident size of
    // the process is not in this text and stays unset.
    const MemoryInfo info = parse_meminfo("MemTotal:       16384 kB\nMemFree:  1 kB\nMemAvailable:    2048 kB\n");
    EXPECT_EQ(info.total_bytes, 16384u * 1024);
    EXPECT_EQ(info.available_bytes, 2048u * 1024);
    EXPECT_FALSE(info.process_resident_bytes);
}

TEST(SystemInfoTest, MissingOrGarbledMeminfoGivesNothing) {
    // The last amount is too large for 64 bits and must give nothing, not a wrapped or capped
    // number.
    for (const char* text : {"", "MemTotal: lots kB\n", "MemTotal: 99999999999999999999999 kB\n"}) {
        const MemoryInfo info = parse_meminfo(text);
        EXPECT_FALSE(info.total_bytes) << text;
        EXPECT_FALSE(info.available_bytes) << text;
    }
}

TEST(SystemInfoTest, CpuinfoCountsCoresByPackageAndCoreId) {
    // Two packages of two cores with two threads each.
    std::string text;
    int processor = 0;
    for (const char* package : {"0", "1"}) {
        // Each core id appears twice per package, once for each thread. Cores are told apart by
        // package and core id together: the 8 entries give 2 x 2 = 4 cores, while core ids alone
        // would give 2.
        for (const char* core : {"0", "1", "0", "1"}) {
            text += "processor\t: " + std::to_string(processor++) + "\nmodel name\t: Example CPU @ 3.0GHz\n";
            text += std::string("physical id\t: ") + package + "\ncore id\t\t: " + core + "\n\n";
        }
    }
    const ProcessorInfo info = parse_cpuinfo(text);
    EXPECT_EQ(info.name, "Example CPU @ 3.0GHz");
    EXPECT_EQ(info.physical_cores, 4u);
    EXPECT_EQ(info.logical_processors, 8u);
}

// Logical processors are counted from the "processor" lines, which needs neither topology nor
// blank lines between entries.
TEST(SystemInfoTest, CpuinfoWithoutTopologyLeavesCoresUnknown) {
    const ProcessorInfo info = parse_cpuinfo("processor : 0\nprocessor : 1\n");
    EXPECT_EQ(info.name, "");
    EXPECT_FALSE(info.physical_cores);
    EXPECT_EQ(info.logical_processors, 2u);
}

TEST(SystemInfoTest, OsReleasePrefersThePrettyName) {
    // PRETTY_NAME wins although it comes second, and the quotes round the value are removed.
    EXPECT_EQ(parse_os_release_name("NAME=\"Debian GNU/Linux\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n"),
              "Debian GNU/Linux 12 (bookworm)");
    EXPECT_EQ(parse_os_release_name("NAME=Arch\n"), "Arch");
    EXPECT_EQ(parse_os_release_name(""), "");
}

TEST(SystemInfoTest, ThisMachineAnswers) {
    const MemoryInfo memory = read_memory_info();
    // An ASSERT, because both optionals are dereferenced next.
    ASSERT_TRUE(memory.total_bytes && memory.process_resident_bytes);
    EXPECT_GT(*memory.total_bytes, *memory.process_resident_bytes);
    EXPECT_FALSE(machine_architecture().empty());
    EXPECT_GE(read_processor_info().logical_processors.value_or(0), 1u);
}

}  // namespace
}  // namespace torvix

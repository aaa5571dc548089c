/*
 * Builds the rows of the about view from a manifest and a set of system facts, and checks their
 * headings, texts and addresses. Most tests pass fixed facts, so the formatted texts can be
 * compared exactly; a null manifest stands for an unknown variant, version and date. The last test
 * reads the facts of the real machine and can check little more than that they are there.
 */
#include "client/view/about_rows.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "build_settings.hpp"
#include "client/updater/manifest/local_manifest_schema.hpp"
#include "common/system/platform.hpp"
#include "common/util/tease_urls.hpp"

namespace torvix {
namespace {

// Facts that do not depend on the machine running the tests. The byte counts differ widely in size
// so that the memory row has to use GB, MB and KB.
AboutSystemFacts fixed_facts() {
    return AboutSystemFacts{
        .architecture = "x86_64",
        .operating_system_identifier = "linux",
        .operating_system_description = "Debian GNU/Linux 12 (bookworm), kernel 6.1.0",
        .memory = MemoryInfo{.total_bytes = 16'700'000'000ULL,
                             .available_bytes = 999,
                             .process_resident_bytes = 245'000'000ULL},
        .processor = ProcessorInfo{.name = "Example CPU 3000", .physical_cores = 4, .logical_processors = 8},
        .runtime_name = "Qt",
        .runtime_version = "6.4.2",
    };
}

// Gives the first row with this heading. The reference points into the vector, so the caller must
// keep the rows alive. A missing heading throws, which fails the test with the name of the row.
const AboutRow& row_of(const std::vector<AboutRow>& rows, std::string_view heading) {
    for (const AboutRow& row : rows)
        if (row.heading == heading) return row;
    throw std::runtime_error("no row " + std::string(heading));
}

// Compares complete lists, so an added, missing or moved row fails, and so does an address on a
// row that should have none.
TEST(AboutRowsTest, RowsInOrderWithAddressesOnlyWhereButtonsAct) {
    const auto rows = make_about_rows(nullptr, fixed_facts());
    std::vector<std::string> headings;
    std::vector<std::string> with_url;
    for (const AboutRow& row : rows) {
        headings.push_back(row.heading);
        if (row.url) with_url.push_back(row.heading);
    }
    EXPECT_EQ(headings, (std::vector<std::string>{"Application", "Version", "Support Topic", "Author", "Author Profile",
                                                  "Machine", "Memory", "CPU", "Qt", "Software Licence",
                                                  "Tease Copyright"}));
    EXPECT_EQ(with_url, (std::vector<std::string>{"Support Topic", "Author Profile", "Software Licence",
                                                  "Tease Copyright"}));
    EXPECT_EQ(row_of(rows, "Support Topic").url, std::string(build_settings::SUPPORT_URL));
    EXPECT_EQ(row_of(rows, "Author Profile").value, get_url_of_author(APPLICATION_AUTHOR_ID));
    EXPECT_EQ(row_of(rows, "Software Licence").url, std::string(build_settings::LICENCE_URL));
    // The address is part of a longer text here, so it is searched for inside the value.
    EXPECT_NE(row_of(rows, "Tease Copyright").value.find(*row_of(rows, "Tease Copyright").url), std::string::npos);
}

TEST(AboutRowsTest, WithoutManifestTheVersionIsUnknown) {
    const auto rows = make_about_rows(nullptr, fixed_facts());
    EXPECT_EQ(row_of(rows, "Application").value, "Torvix, unknown variant");
    EXPECT_EQ(row_of(rows, "Version").value, "unknown version, unknown date");
}

// The two file lists can stay empty: the rows checked here take the variant, version and date from
// the manifest.
TEST(AboutRowsTest, WithManifestVariantVersionAndDate) {
    LocalManifestSchema manifest;
    manifest.load(nlohmann::ordered_json{{"format", 1},
                                         {"variant", "main"},
                                         {"version", "1.2.3"},
                                         {"date", "2024-03-09"},
                                         {"coreFiles", nlohmann::ordered_json::array()},
                                         {"configFiles", nlohmann::ordered_json::object()}});
    const auto rows = make_about_rows(&manifest, fixed_facts());
    EXPECT_EQ(row_of(rows, "Application").value, "Torvix, main");
    EXPECT_EQ(row_of(rows, "Version").value, "1.2.3, 2024-03-09");
}

TEST(AboutRowsTest, MachineMemoryProcessorAndRuntime) {
    const auto rows = make_about_rows(nullptr, fixed_facts());
    EXPECT_EQ(row_of(rows, "Machine").value, "x86_64, linux, Debian GNU/Linux 12 (bookworm), kernel 6.1.0");
    // Units step by 1000 and three digits are kept: 16,700,000,000 bytes read 16.7 GB, and 999
    // bytes are 0.999 KB, which rounds to 1.00 KB.
    EXPECT_EQ(row_of(rows, "Memory").value, "16.7 GB total, 245 MB used by Torvix, 1.00 KB free");
    EXPECT_EQ(row_of(rows, "CPU").value, "Example CPU 3000, 4 cores, 8 threads");
    EXPECT_EQ(row_of(rows, "Qt").value, "6.4.2");
}

// Each missing number turns into the word "unknown" in its own place, while the parts that are
// known, such as the processor name, stay.
TEST(AboutRowsTest, FactsTheSystemCannotGiveReadUnknown) {
    AboutSystemFacts facts = fixed_facts();
    facts.memory = MemoryInfo{};
    facts.processor = ProcessorInfo{.name = "Example CPU 3000", .physical_cores = std::nullopt, .logical_processors = std::nullopt};
    const auto rows = make_about_rows(nullptr, facts);
    EXPECT_EQ(row_of(rows, "Memory").value, "unknown total, unknown used by Torvix, unknown free");
    EXPECT_EQ(row_of(rows, "CPU").value, "Example CPU 3000, unknown cores, unknown threads");
}

// The values vary by machine, so presence is checked rather than content, except for the operating
// system identifier, which must equal the platform constant. The runtime name and version are
// handed in by the caller.
TEST(AboutRowsTest, SystemFactsComeFromThisMachine) {
    const AboutSystemFacts facts = read_about_system_facts("Qt", "6.4.2");
    EXPECT_FALSE(facts.architecture.empty());
    EXPECT_EQ(facts.operating_system_identifier, OPERATING_SYSTEM_IDENTIFIER);
    EXPECT_TRUE(facts.memory.total_bytes.has_value());
    EXPECT_TRUE(facts.memory.process_resident_bytes.has_value());
}

}  // namespace
}  // namespace torvix

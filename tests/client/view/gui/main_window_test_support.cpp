/*
 * Builds in-memory data sets for main window tests and sets their launch options. A count or a
 * list of fields goes through make_data_set, which moves each entry into a tease and pairs the
 * list with default settings and user variables. The config belongs to the data set, while the
 * schema is a pointer to the global CONFIG_SCHEMA, through which set_launch_option also writes.
 */
#include "main_window_test_support.hpp"

#include <gtest/gtest.h>

#include <cstdio>

#include "client/config/config_schema.hpp"
#include "common/variables/file_user_variables.hpp"

namespace torvix::main_window_test {

// The document holds the schema's defaults before the body runs, so the style sheet path is set on
// a complete document.
MemoryPersistentConfig::MemoryPersistentConfig() : document_(CONFIG_SCHEMA.default_value()) {
    EXPECT_TRUE(CONFIG_SCHEMA.format.html.css_file_path.try_set_value(
        *this, TORVIX_TEST_DATA_DIR "/../../resources/default-light.css"));
}

TeaseFields numbered_tease(int number, const std::string& author_name) {
    char title[32];
    // Zero padding makes titles sort in number order up to 999: number 7 gives "Tease-007-end".
    std::snprintf(title, sizeof title, "Tease-%03d-end", number);
    TeaseFields fields;
    fields.tease_id = 1000 + number;
    fields.author = std::make_shared<const Author>(500 + number, author_name, false);
    fields.title = title;
    fields.summary = "Summary of " + std::string(title);
    fields.list_of_tags = {"cats"};
    // Number 1 is dated 2 January 2020, as the number is added to 1 January.
    fields.date = std::chrono::sys_days(std::chrono::year{2020} / 1 / 1) + std::chrono::days(number);
    fields.rating = 3.5;
    fields.list_of_pages = {TeasePageText{"start", "the cat sat on the mat"}, TeasePageText{"end", "a dog barked"}};
    return fields;
}

DataSet make_data_set(std::vector<TeaseFields> list_of_tease_fields) {
    DataSet data_set;
    data_set.config = std::make_unique<MemoryPersistentConfig>();
    data_set.config_schema = &CONFIG_SCHEMA;
    data_set.user_variables = std::make_unique<FileUserVariables>("never-read-user-variables.json");
    for (TeaseFields& fields : list_of_tease_fields) data_set.list_of_teases.emplace_back(std::move(fields));
    return data_set;
}

DataSet make_data_set(int tease_count) {
    std::vector<TeaseFields> list_of_tease_fields;
    // Numbering starts at 1, so a count of 3 gives ids 1001 to 1003, and zero gives an empty list.
    for (int number = 1; number <= tease_count; ++number) list_of_tease_fields.push_back(numbered_tease(number));
    return make_data_set(std::move(list_of_tease_fields));
}

void set_launch_option(IConfig& config, const std::string& use, const std::string& option,
                       const std::string& custom_command) {
    // A use other than "open" falls through to the summary group, including a misspelt one.
    const PlatformLaunchGroup& group = use == "open" ? CONFIG_SCHEMA.launch.open : CONFIG_SCHEMA.launch.summary;
#ifdef _WIN32
    const LaunchOptionsGroup& options = group.for_windows;
#else
    const LaunchOptionsGroup& options = group.for_linux;
#endif
    EXPECT_TRUE(options.launch_option.try_set_value(config, option)) << option;
    EXPECT_TRUE(options.custom_command.try_set_value(config, custom_command));
}

}  // namespace torvix::main_window_test

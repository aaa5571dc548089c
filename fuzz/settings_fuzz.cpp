// The settings file loaded from the input as "user-config.json", with the migration from older
// layouts, every typed view read, the unknown entries purged and the document saved. A file
// that loads must come back unchanged through a second load and save.

#include <cstdint>
#include <string>
#include <string_view>

#include "client/config/ansi_config.hpp"
#include "client/config/bbcode_config.hpp"
#include "client/config/config_migration.hpp"
#include "client/config/config_schema.hpp"
#include "client/config/html_config.hpp"
#include "client/config/open_launch_config.hpp"
#include "client/config/summary_launch_config.hpp"
#include "client/config/update_config.hpp"
#include "common/config/json_config_file.hpp"
#include "common/output/print/capturing_printer.hpp"
#include "common/util/file_io.hpp"
#include "support/fuzz_check.hpp"
#include "support/fuzz_scratch_directory.hpp"

namespace torvix::fuzz {
namespace {

// One set serves one load-and-save round, so the error text quoted when the second load fails
// holds nothing from the first.
struct Printers {
    CapturingPrinter normal;
    CapturingPrinter warning;
    CapturingPrinter error;
};

// Both rounds build their file here, so they share one schema and one migration. The platform is
// fixed to Linux instead of taken from the host, so that a saved input takes the same migration
// path wherever it is replayed.
JsonConfigFile config_file(const std::filesystem::path& path) {
    return JsonConfigFile(path, CONFIG_SCHEMA, [](OrderedJson& document, IPrinter& normal, IPrinter& error) {
        return try_migrate_config_for_platform(document, normal, error, Platform::LINUX);
    });
}

// Exercises the getters and also gives the value by which the two rounds are compared: the order
// of reading is fixed, so equal settings give equal text.
std::string read_views(const IConfig& config) {
    std::string text;
    // Both are turned into ColourConfig so that one body reads the same sixteen colours from each.
    for (const ColourConfig& colours : {ColourConfig(AnsiConfig(config)), ColourConfig(BBCodeConfig(config))}) {
        text += colours.index_heading_colour() + colours.hits_heading_colour() + colours.tease_heading_colour() +
                colours.author_heading_colour() + colours.type_heading_colour() + colours.date_heading_colour() +
                colours.rating_heading_colour() + colours.tags_heading_colour() +
                colours.summary_heading_colour() + colours.deleted_heading_colour() +
                colours.author_gone_heading_colour() + colours.page_heading_colour() + colours.page_name_colour() +
                colours.matching_text_heading_colour() + colours.matching_text_colour() + colours.ellipsis_colour();
    }
    text += HtmlConfig(config).css_file_path().string();
    text += UpdateConfig(config).backup_directory().string() + UpdateConfig(config).update_directory_url();
    // The launch settings are read for each platform, the unknown one included. The options are
    // enumerators, so their numbers go into the text.
    for (const Platform platform : {Platform::LINUX, Platform::WINDOWS, Platform::UNKNOWN}) {
        const OpenLaunchConfig open(config, platform);
        const SummaryLaunchConfig summary(config, platform);
        text += std::to_string(static_cast<int>(open.launch_option())) + open.custom_launch_command();
        text += std::to_string(static_cast<int>(summary.launch_option())) + summary.custom_launch_command();
    }
    return text;
}

std::string file_text(const std::filesystem::path& path) { return try_read_file(path).value_or(std::string()); }

}  // namespace
}  // namespace torvix::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace torvix;
    using namespace torvix::fuzz;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const FuzzScratchDirectory directory;
    const auto path = directory.write("user-config.json", input);

    Printers printers;
    JsonConfigFile file = config_file(path);
    file.load(printers.normal, printers.warning, printers.error);
    // Read before the result of the load is looked at, so the getters must also cope with whatever
    // a failed load leaves behind.
    static_cast<void>(read_views(file));
    if (!file.load_was_successful()) return 0;

    // Purging comes before the save because the second round does not purge: the text kept below
    // must already be the settled form.
    file.try_purge(printers.normal);
    file.save(printers.normal, printers.warning, printers.error);
    // Taken now, since the second save writes to the same path.
    const std::string saved = file_text(path);

    // What the program wrote, it must read back as it wrote it.
    Printers again;
    JsonConfigFile reloaded = config_file(path);
    reloaded.load(again.normal, again.warning, again.error);
    require(reloaded.load_was_successful(), "a saved settings file loads again: " + again.error.text());
    // The first object is compared as it stands after its purge and save.
    require(read_views(reloaded) == read_views(file), "a saved settings file reads the same");
    reloaded.save(again.normal, again.warning, again.error);
    require(file_text(path) == saved, "a saved settings file is saved again unchanged");
    return 0;
}

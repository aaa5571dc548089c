/*
 * Builds the settings tree. A group's constructor hands its parent and key name to ConfigGroup and
 * then constructs its members with itself as their parent, so the tree grows from the root down
 * while CONFIG_SCHEMA is constructed. Leaves take a key and a default value. Classes used in more
 * than one place take what differs as a parameter: a key name for the launch groups, a table of
 * defaults for the colour groups.
 */
#include "client/config/config_schema.hpp"

#include "build_settings.hpp"

namespace torvix {

namespace {

// The values are matched to the fields of ColourDefaults by position, so a field added or moved
// there must be added or moved in both tables. Here the third value, "34", becomes tease_heading
// and the fifteenth, "4;31", becomes matching_text.
constexpr ColourDefaults ANSI_COLOUR_DEFAULTS{
    "0", "0", "34", "32", "33", "33", "35", "35", "36", "33;1", "35;1", "1", "1", "34", "4;31", "30;1",
};

// The same order as above with colours in #RRGGBB form: "#FF0000" in fifteenth place is again
// matching_text.
constexpr ColourDefaults BBCODE_COLOUR_DEFAULTS{
    "#808080", "#808080", "#000060", "#006000", "#606000", "#606000", "#600060", "#600060",
    "#007070", "#909000", "#900090", "#808080", "#000000", "#600060", "#FF0000", "#808080",
};

}  // namespace

UpdateGroup::UpdateGroup(IConfigGroup& parent)
    : ConfigGroup(parent, "update"),
      backup_directory(*this, "backupDirectory", "update-backup"),
      update_directory_url(*this, "updateDirectoryUri", build_settings::UPDATE_DIRECTORY_URL) {}

LaunchOptionsGroup::LaunchOptionsGroup(IConfigGroup& parent, std::string key_name)
    : ConfigGroup(parent, std::move(key_name)),
      launch_option(*this, "launchOption", LaunchOption::DEFAULT),
      custom_command(*this, "customCommand", "") {}

PlatformLaunchGroup::PlatformLaunchGroup(IConfigGroup& parent, std::string key_name)
    : ConfigGroup(parent, std::move(key_name)), for_windows(*this, "windows"), for_linux(*this, "linux") {}

// Together with the nested groups this gives key paths such as launch/summary/windows/launchOption
// and launch/open/linux/customCommand.
LaunchGroup::LaunchGroup(IConfigGroup& parent)
    : ConfigGroup(parent, "launch"), summary(*this, "summary"), open(*this, "open") {}

ColourGroup::ColourGroup(IConfigGroup& parent, const ColourDefaults& defaults)
    : ConfigGroup(parent, "colour"),
      index_heading(*this, "indexHeading", defaults.index_heading),
      hits_heading(*this, "hitsHeading", defaults.hits_heading),
      tease_heading(*this, "teaseHeading", defaults.tease_heading),
      author_heading(*this, "authorHeading", defaults.author_heading),
      type_heading(*this, "typeHeading", defaults.type_heading),
      date_heading(*this, "dateHeading", defaults.date_heading),
      rating_heading(*this, "ratingHeading", defaults.rating_heading),
      tags_heading(*this, "tagsHeading", defaults.tags_heading),
      summary_heading(*this, "summaryHeading", defaults.summary_heading),
      deleted_heading(*this, "deletedHeading", defaults.deleted_heading),
      author_gone_heading(*this, "authorGoneHeading", defaults.author_gone_heading),
      page_heading(*this, "pageHeading", defaults.page_heading),
      page_name(*this, "pageName", defaults.page_name),
      matching_text_heading(*this, "matchingTextHeading", defaults.matching_text_heading),
      matching_text(*this, "matchingText", defaults.matching_text),
      ellipsis(*this, "ellipsis", defaults.ellipsis) {}

AnsiGroup::AnsiGroup(IConfigGroup& parent) : ConfigGroup(parent, "ansi"), colour(*this, ANSI_COLOUR_DEFAULTS) {}

BBCodeGroup::BBCodeGroup(IConfigGroup& parent) : ConfigGroup(parent, "bbcode"), colour(*this, BBCODE_COLOUR_DEFAULTS) {}

HtmlGroup::HtmlGroup(IConfigGroup& parent)
    : ConfigGroup(parent, "html"), css_file_path(*this, "cssFilePath", "default-light.css") {}

FormatGroup::FormatGroup(IConfigGroup& parent)
    : ConfigGroup(parent, "format"), ansi(*this), bbcode(*this), html(*this) {}

CacheGroup::CacheGroup(IConfigGroup& parent)
    : ConfigGroup(parent, "cache"), catalogue_snapshot(*this, "catalogueSnapshot", CatalogueSnapshotOption::ON) {}

ConfigSchema::ConfigSchema()
    : version(*this, "configVersion", CURRENT_CONFIG_VERSION, true),
      update(*this),
      launch(*this),
      format(*this),
      cache(*this) {}

// The extern declaration in the header gives this const object external linkage. The language does
// not fix its order of initialisation against objects in other source files, so their initialisers
// must not read it.
const ConfigSchema CONFIG_SCHEMA;

}  // namespace torvix

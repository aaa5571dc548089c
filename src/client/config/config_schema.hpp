/*
 * Declares the tree of settings as nested types, so that a chain of members mirrors a path of
 * keys: CONFIG_SCHEMA.format.html.css_file_path stands for "cssFilePath" in "html" in "format".
 * The schema supplies keys and defaults, while the values come from an IConfig that the caller
 * passes to a leaf when fetching. One constant instance, CONFIG_SCHEMA, is shared by the classes
 * that read settings.
 */
#pragma once

#include "client/config/catalogue_snapshot_option.hpp"
#include "common/config/config_enum_leaf.hpp"
#include "common/config/config_group.hpp"
#include "common/config/config_text_leaf.hpp"
#include "common/config/launch_option.hpp"

namespace torvix {

// The defaults of one colour group, in the order of its keys.
struct ColourDefaults {
    // All the fields have the same type, so the compiler does not notice two values in the wrong
    // order.
    const char* index_heading;
    const char* hits_heading;
    const char* tease_heading;
    const char* author_heading;
    const char* type_heading;
    const char* date_heading;
    const char* rating_heading;
    const char* tags_heading;
    const char* summary_heading;
    const char* deleted_heading;
    const char* author_gone_heading;
    const char* page_heading;
    const char* page_name;
    const char* matching_text_heading;
    const char* matching_text;
    const char* ellipsis;
};

// Members are declared in key order: each child adds itself to its group when constructed.
class UpdateGroup : public ConfigGroup {
public:
    explicit UpdateGroup(IConfigGroup& parent);
    ConfigTextLeaf backup_directory;
    ConfigTextLeaf update_directory_url;
};

// The pair of settings for one platform. The key name is a parameter because the class serves both
// "windows" and "linux".
class LaunchOptionsGroup : public ConfigGroup {
public:
    LaunchOptionsGroup(IConfigGroup& parent, std::string key_name);
    ConfigEnumLeaf<LaunchOption> launch_option;
    ConfigTextLeaf custom_command;
};

// The launch settings of one use, one group per platform.
class PlatformLaunchGroup : public ConfigGroup {
public:
    PlatformLaunchGroup(IConfigGroup& parent, std::string key_name);
    LaunchOptionsGroup for_windows;
    LaunchOptionsGroup for_linux;
};

// Both uses have the same shape, so code written for a PlatformLaunchGroup works with either.
class LaunchGroup : public ConfigGroup {
public:
    explicit LaunchGroup(IConfigGroup& parent);
    PlatformLaunchGroup summary;
    PlatformLaunchGroup open;
};

// Shared by the ANSI and BBCode formats: the keys are the same and the defaults passed in tell
// them apart.
class ColourGroup : public ConfigGroup {
public:
    ColourGroup(IConfigGroup& parent, const ColourDefaults& defaults);
    ConfigTextLeaf index_heading;
    ConfigTextLeaf hits_heading;
    ConfigTextLeaf tease_heading;
    ConfigTextLeaf author_heading;
    ConfigTextLeaf type_heading;
    ConfigTextLeaf date_heading;
    ConfigTextLeaf rating_heading;
    ConfigTextLeaf tags_heading;
    ConfigTextLeaf summary_heading;
    ConfigTextLeaf deleted_heading;
    ConfigTextLeaf author_gone_heading;
    ConfigTextLeaf page_heading;
    ConfigTextLeaf page_name;
    ConfigTextLeaf matching_text_heading;
    ConfigTextLeaf matching_text;
    ConfigTextLeaf ellipsis;
};

// Holds its colours one level down, which gives paths such as format/ansi/colour/indexHeading.
class AnsiGroup : public ConfigGroup {
public:
    explicit AnsiGroup(IConfigGroup& parent);
    ColourGroup colour;
};

class BBCodeGroup : public ConfigGroup {
public:
    explicit BBCodeGroup(IConfigGroup& parent);
    ColourGroup colour;
};

class HtmlGroup : public ConfigGroup {
public:
    explicit HtmlGroup(IConfigGroup& parent);
    ConfigTextLeaf css_file_path;
};

class FormatGroup : public ConfigGroup {
public:
    explicit FormatGroup(IConfigGroup& parent);
    AnsiGroup ansi;
    BBCodeGroup bbcode;
    HtmlGroup html;
};

class CacheGroup : public ConfigGroup {
public:
    explicit CacheGroup(IConfigGroup& parent);
    ConfigEnumLeaf<CatalogueSnapshotOption> catalogue_snapshot;
};

// The root of the application's settings.
class ConfigSchema : public ConfigGroup {
public:
    ConfigSchema();
    ConfigTextLeaf version;
    UpdateGroup update;
    LaunchGroup launch;
    FormatGroup format;
    CacheGroup cache;
};

// The version that documents written by this program carry under "configVersion".
inline constexpr const char* CURRENT_CONFIG_VERSION = "4";

extern const ConfigSchema CONFIG_SCHEMA;

}  // namespace torvix

/*
 * Holds the installed release's manifest as a tree of typed items and shows it through
 * ILocalManifest. A manifest is filled by load, which checks the format first, or by the set and
 * add methods; both end in the same items, from which the getters read and saving takes its text.
 * The core and config files are handed out as views over the two collections.
 */
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "client/updater/manifest/config_file_item.hpp"
#include "client/updater/manifest/cooked_views.hpp"
#include "client/updater/manifest/dynamic_group.hpp"
#include "client/updater/manifest/list_group.hpp"
#include "client/updater/manifest/path_item.hpp"
#include "client/updater/manifest/schema_document.hpp"
#include "client/updater/manifest/value_item.hpp"
#include "client/updater/manifest/version_schema_items.hpp"

namespace torvix {

inline constexpr std::string_view LOCAL_MANIFEST_FILENAME = "torvix-manifest.ver";

// The installed release, as the application's own manifest file describes it.
class ILocalManifest {
public:
    virtual ~ILocalManifest() = default;
    [[nodiscard]] virtual std::int64_t format() const = 0;
    [[nodiscard]] virtual const std::string& variant_name() const = 0;
    [[nodiscard]] virtual const VersionNumber& version_number() const = 0;
    [[nodiscard]] virtual std::chrono::year_month_day date() const = 0;
    [[nodiscard]] virtual CookedDatumList<std::filesystem::path> core_files() const = 0;
    [[nodiscard]] virtual CookedDictionary<std::int64_t, IConfigFile> config_files() const = 0;
};

class LocalManifestSchema final : public SchemaDocument, public ILocalManifest {
public:
    static constexpr std::int64_t EXPECTED_FORMAT = 1;

    LocalManifestSchema();

    // SchemaDocument::format is not virtual, so it does not implement ILocalManifest::format; the
    // qualified call also keeps this method from calling itself.
    [[nodiscard]] std::int64_t format() const override { return SchemaDocument::format(); }
    [[nodiscard]] const std::string& variant_name() const override { return variant_.value(); }
    [[nodiscard]] const VersionNumber& version_number() const override { return version_.value(); }
    [[nodiscard]] std::chrono::year_month_day date() const override { return date_.value(); }
    [[nodiscard]] CookedDatumList<std::filesystem::path> core_files() const override {
        return CookedDatumList<std::filesystem::path>(core_files_);
    }
    [[nodiscard]] CookedDictionary<std::int64_t, IConfigFile> config_files() const override {
        return CookedDictionary<std::int64_t, IConfigFile>(config_files_);
    }

    void set_variant_name(std::string name) { variant_.set(std::move(name)); }
    void set_version_number(VersionNumber version) { version_.set(std::move(version)); }
    void set_date(std::chrono::year_month_day date) { date_.set(date); }
    // add_item returns a shared pointer to the new element's cell, so setting through it changes
    // the element in the list. A repeated name is appended again.
    void add_core_file(std::filesystem::path filename) { core_files_.add_item()->set(std::move(filename)); }
    // A key already present gives back its existing entry: calling this twice with 3 leaves one
    // entry, not two.
    IConfigFile& add_config_file(std::int64_t config_key) { return config_files_.add_key(config_key); }

private:
    // Declaration order is construction order, and so the order in which the members register with
    // the document.
    TextItem variant_;
    VersionNumberItem version_;
    DateItem date_;
    ListGroup<PathRef> core_files_;
    DynamicGroup<std::int64_t, ConfigFileItem, IConfigFile> config_files_;
};

}  // namespace torvix

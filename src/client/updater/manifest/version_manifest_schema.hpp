/*
 * Describes the version manifest as read-only interfaces and as the schema items that implement
 * them. A manifest holds variants by name, a variant holds versions by number, and a version holds
 * its launch, core and config files. Data enters through load, which passes down this tree, and
 * callers read it back through the interfaces and the dictionary views. At each level the
 * identifying value comes from the JSON key, while the remaining values are members of the object
 * under it.
 */
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "client/updater/manifest/config_file_item.hpp"
#include "client/updater/manifest/cooked_views.hpp"
#include "client/updater/manifest/dynamic_group.hpp"
#include "client/updater/manifest/launch_file_item.hpp"
#include "client/updater/manifest/schema_document.hpp"
#include "client/updater/manifest/static_group.hpp"
#include "client/updater/manifest/value_item.hpp"
#include "client/updater/manifest/version_schema_items.hpp"

namespace torvix {

// A file of a release that the updater downloads, replaces and deletes.
class ICoreFile {
public:
    virtual ~ICoreFile() = default;
    // Relative to the application directory and inside it, once the manifest has loaded.
    [[nodiscard]] virtual const std::filesystem::path& filename() const = 0;
    [[nodiscard]] virtual const HexDigest& digest() const = 0;
    // Whether the file must be executable once installed; nothing when the manifest is silent.
    [[nodiscard]] virtual std::optional<bool> exe() const = 0;
};

// A release of a variant.
class IVersion {
public:
    virtual ~IVersion() = default;
    [[nodiscard]] virtual const VersionNumber& number() const = 0;
    [[nodiscard]] virtual std::chrono::year_month_day date() const = 0;
    // Not empty once loaded, as blank text is refused.
    [[nodiscard]] virtual const std::string& log() const = 0;
    // After a successful load, the file that each entry names is also found in core_files().
    [[nodiscard]] virtual CookedDictionary<std::string, ILaunchFile> launch_files() const = 0;
    [[nodiscard]] virtual CookedDictionary<std::filesystem::path, ICoreFile> core_files() const = 0;
    // Keyed by integer, unlike the launch files, which are keyed by text, and the core files,
    // which are keyed by path.
    [[nodiscard]] virtual CookedDictionary<std::int64_t, IConfigFile> config_files() const = 0;
};

// A named line of releases.
class IVariant {
public:
    virtual ~IVariant() = default;
    // The key under which the manifest holds this variant; it has no control or bidirectional
    // characters once loaded.
    [[nodiscard]] virtual const std::string& name() const = 0;
    [[nodiscard]] virtual const std::string& summary() const = 0;
    [[nodiscard]] virtual CookedDictionary<VersionNumber, IVersion> versions() const = 0;
};

// The starting point for readers: versions and files are reached through the variants.
class IVersionManifest {
public:
    virtual ~IVersionManifest() = default;
    [[nodiscard]] virtual std::int64_t format() const = 0;
    [[nodiscard]] virtual CookedDictionary<std::string, IVariant> variants() const = 0;
};

// The object under a file name in "coreFiles", with a mandatory digest and an optional exe flag.
class CoreFileSchema final : public StaticGroup, public ICoreFile {
public:
    CoreFileSchema(IGroup* parent, std::shared_ptr<const ITypedKey<std::filesystem::path>> key);

    [[nodiscard]] const std::filesystem::path& filename() const override { return typed_key_->get_key_value(); }
    [[nodiscard]] const HexDigest& digest() const override { return digest_.value(); }
    // Keeps three cases apart: true, false, and nothing when the member is absent. Callers must
    // not read the last as false without deciding to.
    [[nodiscard]] std::optional<bool> exe() const override { return exe_.value(); }

    // Refuses a file name outside the application directory before loading the members.
    void load(const OrderedJson& value) override;

private:
    // Refers to the same key as the base but with its type, so filename() can return a reference
    // to a path that lives as long as this item.
    std::shared_ptr<const ITypedKey<std::filesystem::path>> typed_key_;
    HexDigestItem digest_;
    OptionalBooleanItem exe_;
};

// The object under a version number. Its three file groups are loaded separately and then checked
// against each other by load.
class VersionSchema final : public StaticGroup, public IVersion {
public:
    VersionSchema(IGroup* parent, std::shared_ptr<const ITypedKey<VersionNumber>> key);

    [[nodiscard]] const VersionNumber& number() const override { return typed_key_->get_key_value(); }
    [[nodiscard]] std::chrono::year_month_day date() const override { return date_.value(); }
    [[nodiscard]] const std::string& log() const override { return log_.value(); }
    [[nodiscard]] CookedDictionary<std::string, ILaunchFile> launch_files() const override {
        // The view refers to the launch file group and shows its items as ILaunchFile, which keeps
        // callers to the reading side. The other two getters work the same way.
        return CookedDictionary<std::string, ILaunchFile>(launch_files_);
    }
    [[nodiscard]] CookedDictionary<std::filesystem::path, ICoreFile> core_files() const override {
        return CookedDictionary<std::filesystem::path, ICoreFile>(core_files_);
    }
    [[nodiscard]] CookedDictionary<std::int64_t, IConfigFile> config_files() const override {
        return CookedDictionary<std::int64_t, IConfigFile>(config_files_);
    }

    // Loads the members, then checks that every launch file is one of the core files.
    void load(const OrderedJson& value) override;

private:
    std::shared_ptr<const ITypedKey<VersionNumber>> typed_key_;
    // Registration follows declaration order, so save writes date, log, launchFiles, coreFiles,
    // configFiles. Moving a declaration changes the order in the saved document.
    DateItem date_;
    TextItem log_;
    DynamicGroup<std::string, LaunchFileItem, ILaunchFile> launch_files_;
    // The template arguments are the key's value type, the item class that is created and loaded,
    // and the interface that callers see.
    DynamicGroup<std::filesystem::path, CoreFileSchema, ICoreFile> core_files_;
    DynamicGroup<std::int64_t, ConfigFileItem, IConfigFile> config_files_;
};

// The object under a variant name, with a summary and its versions.
class VariantSchema final : public StaticGroup, public IVariant {
public:
    VariantSchema(IGroup* parent, std::shared_ptr<const ITypedKey<std::string>> key);

    // Read from the key, so it is available as soon as the item is built; load relies on this to
    // check the name before the members.
    [[nodiscard]] const std::string& name() const override { return typed_key_->get_key_value(); }
    [[nodiscard]] const std::string& summary() const override { return summary_.value(); }
    [[nodiscard]] CookedDictionary<VersionNumber, IVersion> versions() const override {
        return CookedDictionary<VersionNumber, IVersion>(versions_);
    }

    // Refuses a name that would not show as itself, then loads the members.
    void load(const OrderedJson& value) override;

private:
    std::shared_ptr<const ITypedKey<std::string>> typed_key_;
    TextItem summary_;
    // Each entry is a whole VersionSchema, so loading this group also runs the launch file check
    // of each version.
    DynamicGroup<VersionNumber, VersionSchema, IVersion> versions_;
};

// The root of the tree. It adds the variants to what SchemaDocument provides, which includes the
// format number.
class VersionManifestSchema final : public SchemaDocument, public IVersionManifest {
public:
    // Handed to SchemaDocument by the constructor, separately from the constant of the same name
    // in UpdateDirectorySchema, so the two documents can change format independently.
    static constexpr std::int64_t EXPECTED_FORMAT = 2;

    VersionManifestSchema();

    // Answers the interface with the base's value; without the qualification it would call itself.
    [[nodiscard]] std::int64_t format() const override { return SchemaDocument::format(); }
    [[nodiscard]] CookedDictionary<std::string, IVariant> variants() const override {
        return CookedDictionary<std::string, IVariant>(variants_);
    }

private:
    DynamicGroup<std::string, VariantSchema, IVariant> variants_;
};

}  // namespace torvix

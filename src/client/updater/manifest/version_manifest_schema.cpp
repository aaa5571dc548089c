/*
 * Builds the tree of the version manifest, from variants through versions to their files, and adds
 * the checks that no single value can make. The dynamic groups are given a function that creates
 * the child for a key, with the group as its parent. File and variant names are keys, so they are
 * checked before the members of their object are loaded; the link between launch files and core
 * files is checked after.
 */
#include "client/updater/manifest/version_manifest_schema.hpp"

#include "common/util/quote.hpp"

namespace torvix {

// The key is copied into the base and then moved into typed_key_. Bases are built before members,
// so the copy is made while the pointer still holds the key.
CoreFileSchema::CoreFileSchema(IGroup* parent, std::shared_ptr<const ITypedKey<std::filesystem::path>> key)
    : StaticGroup(parent, key), typed_key_(std::move(key)), digest_(this, "digest"), exe_(this, "exe") {}

void CoreFileSchema::load(const OrderedJson& value) {
    // The file name is this object's key and is not read by a PathCodec, so the path rule is
    // applied here, to the key's text.
    check_relative_path_inside(typed_key_->name(), full_path());
    StaticGroup::load(value);
}

VersionSchema::VersionSchema(IGroup* parent, std::shared_ptr<const ITypedKey<VersionNumber>> key)
    : StaticGroup(parent, key),
      typed_key_(std::move(key)),
      date_(this, "date"),
      log_(this, "log"),
      launch_files_(this, "launchFiles", std::make_unique<TextKey::Creator>(),
                    [](IGroup& group, std::shared_ptr<const ITypedKey<std::string>> key) {
                        return std::make_unique<LaunchFileItem>(&group, std::move(key));
                    }),
      core_files_(this, "coreFiles", std::make_unique<PathKey::Creator>(),
                  [](IGroup& group, std::shared_ptr<const ITypedKey<std::filesystem::path>> key) {
                      return std::make_unique<CoreFileSchema>(&group, std::move(key));
                  }),
      config_files_(this, "configFiles", std::make_unique<IntegerKey::Creator>(),
                    [](IGroup& group, std::shared_ptr<const ITypedKey<std::int64_t>> key) {
                        return std::make_unique<ConfigFileItem>(&group, std::move(key));
                    }) {}

void VersionSchema::load(const OrderedJson& value) {
    // Both file groups must be filled before they are compared, which also makes their order in
    // the document irrelevant.
    StaticGroup::load(value);
    // The this-> is needed: in its own initialiser, the plain name would mean the local variable.
    const auto core_files = this->core_files();
    for (const auto& [key, launch_file] : launch_files_.get()) {
        // A launch file that names "bin/app" needs a core file under that key. A version without
        // launch files passes, as the loop has nothing to check.
        if (!core_files.contains(launch_file->filename())) {
            throw SchemaLoadError("Key " + in_quotes(launch_file->full_path()) + " value " +
                                  in_quotes(path_text(launch_file->filename())) + " is not a member of core files");
        }
    }
}

VariantSchema::VariantSchema(IGroup* parent, std::shared_ptr<const ITypedKey<std::string>> key)
    : StaticGroup(parent, key),
      typed_key_(std::move(key)),
      summary_(this, "summary"),
      versions_(this, "versions", std::make_unique<VersionNumberKey::Creator>(),
                [](IGroup& group, std::shared_ptr<const ITypedKey<VersionNumber>> key) {
                    return std::make_unique<VersionSchema>(&group, std::move(key));
                }) {}

void VariantSchema::load(const OrderedJson& value) {
    // A variant name is a key too, but not a file name, so its characters are checked and the path
    // rule is not applied.
    check_displayable_name(name(), full_path());
    StaticGroup::load(value);
}

VersionManifestSchema::VersionManifestSchema()
    : SchemaDocument("version manifest", EXPECTED_FORMAT),
      variants_(this, "variants", std::make_unique<TextKey::Creator>(),
                [](IGroup& group, std::shared_ptr<const ITypedKey<std::string>> key) {
                    return std::make_unique<VariantSchema>(&group, std::move(key));
                }) {}

}  // namespace torvix

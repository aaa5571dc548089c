#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "client/updater/file_hasher.hpp"
#include "client/updater/file_tester.hpp"
#include "client/updater/update_strategy.hpp"
#include "client/updater/updater_test_support.hpp"
#include "common/config/config.hpp"

namespace torvix::update_test {

using updater_test::LocalInstallation;
using updater_test::Release;
using updater_test::ReleaseFile;
using updater_test::ScratchDirectory;

using Variants = std::vector<std::pair<std::string, std::vector<Release>>>;

// The settings at their defaults, in memory.
class MemoryConfig final : public IConfig {
public:
    MemoryConfig();
    OrderedJson& dictionary() override { return document_; }
    [[nodiscard]] const OrderedJson& dictionary() const override { return document_; }

private:
    OrderedJson document_;
};

// An installed copy of the program in `app`, whose executable is "torvix", and an update
// directory with its version manifest and assets served as files from `server`.
class UpdateTestSite {
public:
    // Writes the installation's files with the contents of the release it was installed from.
    void install(const LocalInstallation& installation, const Release& installed_release);
    // Writes the documents and every asset; `change_logs` replaces the logs of the versions named.
    void publish(const Variants& variants, const std::map<std::string, std::string>& change_logs = {});

    [[nodiscard]] std::string directory_url() const { return server.url_of("directory.json"); }
    [[nodiscard]] std::filesystem::path executable() const { return app / "torvix"; }
    [[nodiscard]] const ILocalManifest& local_manifest() const { return *local_manifest_; }

    // Plans as the dialog does, from the published documents.
    [[nodiscard]] UpdateStrategy plan(const std::optional<std::string>& variant_name = std::nullopt);
    [[nodiscard]] const IAssetRegister& asset_register() const { return update_directory_->asset_register(); }

    ScratchDirectory app;
    ScratchDirectory server;

private:
    std::unique_ptr<LocalManifestSchema> local_manifest_;
    std::unique_ptr<VersionManifestSchema> version_manifest_;
    std::unique_ptr<UpdateDirectorySchema> update_directory_;
    LocalFileHasher hasher_;
    LocalFileTester tester_;
};

// The releases most tests use: "main" 1.0.0, 1.2.0 (installed) and 1.3.0, and "lite" 0.9.0,
// which has no launch file for any operating system.
struct StandardReleases {
    static const Release MAIN_1_0_0;
    static const Release MAIN_1_2_0;
    static const Release MAIN_1_3_0;
    static const Release LITE_0_9_0;
    static const LocalInstallation INSTALLED_MAIN_1_2_0;
};

}  // namespace torvix::update_test

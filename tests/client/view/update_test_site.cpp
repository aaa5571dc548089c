#include "client/view/update_test_site.hpp"

#include "client/config/config_schema.hpp"

namespace torvix::update_test {

MemoryConfig::MemoryConfig() : document_(CONFIG_SCHEMA.default_value()) {}

const Release StandardReleases::MAIN_1_0_0{
    "1.0.0", {{"torvix", "exe-1.0", true}, {"data.txt", "data-1.0"}}, {{1, "user-config.json"}}, {{"linux", "torvix"}},
    "2024-01-01"};
const Release StandardReleases::MAIN_1_2_0{"1.2.0",
                                           {{"torvix", "exe-1.2", true}, {"data.txt", "data-1.2"}, {"old.txt", "old"}},
                                           {{1, "user-config.json"}, {2, "legacy.json"}, {3, "user-variables.json"}},
                                           {{"linux", "torvix"}},
                                           "2024-03-01"};
const Release StandardReleases::MAIN_1_3_0{
    "1.3.0",
    {{"new.txt", std::string(2'500, 'n')}, {"torvix", "exe-1.3", true}, {"data.txt", "data-1.3"}},
    {{1, "user-config.json"}, {3, "vars.json"}},
    {{"linux", "torvix"}},
    "2024-05-01"};
const Release StandardReleases::LITE_0_9_0{
    "0.9.0", {{"torvix", "exe-lite", true}}, {{1, "user-config.json"}}, {}, "2023-12-01"};
// Repeats the filenames and config entries of MAIN_1_2_0 by hand, so a change to that release has
// to be made here too.
const LocalInstallation StandardReleases::INSTALLED_MAIN_1_2_0{
    "main", "1.2.0", {"torvix", "data.txt", "old.txt"},
    {{1, "user-config.json"}, {2, "legacy.json"}, {3, "user-variables.json"}}};

void UpdateTestSite::install(const LocalInstallation& installation, const Release& installed_release) {
    for (const ReleaseFile& file : installed_release.core_files) app.write(file.filename, file.content);
    app.write("user-config.json", "{}");
    app.write("user-variables.json", "{}");
    local_manifest_ = updater_test::load_local_manifest(updater_test::local_manifest_json(installation));
}

void UpdateTestSite::publish(const Variants& variants, const std::map<std::string, std::string>& change_logs) {
    OrderedJson manifest = updater_test::version_manifest_json(variants);
    std::vector<Release> releases;
    for (const auto& [name, variant_releases] : variants) {
        for (const Release& release : variant_releases) {
            releases.push_back(release);
            // Looked up by version alone: two variants that share a version number get the same
            // log. The edit must come before the manifest is dumped and loaded below.
            if (const auto log = change_logs.find(release.version); log != change_logs.end()) {
                manifest["variants"][name]["versions"][release.version]["log"] = log->second;
            }
            for (const ReleaseFile& file : release.core_files) {
                // Assets are named by the hash of their content, so equal files in different
                // releases share one path. The folder must match the prefix given to
                // update_directory_json.
                server.write("assets/" + updater_test::sha3_224_hex(file.content), file.content);
            }
        }
    }
    const OrderedJson directory = updater_test::update_directory_json(releases, "versions.json", "assets/");
    server.write("versions.json", manifest.dump(4));
    server.write("directory.json", directory.dump(4));
    version_manifest_ = updater_test::load_version_manifest(manifest);
    update_directory_ = updater_test::load_update_directory(directory);
}

UpdateStrategy UpdateTestSite::plan(const std::optional<std::string>& variant_name) {
    return determine_update_strategy(UpdateStrategyRequest{
        .root_directory = app.path(),
        .requested_version = std::nullopt,
        .requested_variant_name = variant_name,
        .local_manifest = *local_manifest_,
        .version_manifest = *version_manifest_,
        .asset_register = update_directory_->asset_register(),
        .file_hasher = hasher_,
        .file_tester = tester_,
        .executable_path_source = [this] { return executable(); },
    });
}

}  // namespace torvix::update_test

/*
 * Plans updates for small installations built in scratch directories and compares the plans with
 * expected summaries or error messages. Each table row describes an installation, the files on
 * disk, the offered releases and the request; expect_plans turns the row into files and loaded
 * manifests and calls determine_update_strategy. A resulting plan is flattened by summarise into
 * named strings, so that a row lists just the fields it cares about. Rows with an "error" field
 * must make planning throw instead. A separate test covers planning with an empty root directory.
 */
#include "client/updater/update_strategy.hpp"

#include <gtest/gtest.h>

#include "client/updater/manifest/schema_path.hpp"
#include "client/updater/update_potential.hpp"
#include "client/updater/updater_test_support.hpp"

namespace torvix {
namespace {

using updater_test::LocalInstallation;
using updater_test::Release;
using updater_test::ScratchDirectory;
using Variants = std::vector<std::pair<std::string, std::vector<Release>>>;

// The releases of the main variant, deliberately neither in version nor in date order.
const Release V1_3_0{"1.3.0",
                     {{"torvix", "exe-1.3", true}, {"data.txt", "data-1.3"}, {"new.txt", "new"}},
                     {{1, "user-config.json"}, {3, "vars.json"}, {5, "new.json"}},
                     {{"linux", "torvix"}, {"win32", "torvix"}},
                     "2024-03-01"};
// The lowest version carries the latest date, so a planner that chose its target by date would
// pick 1.0.0 instead of the expected 1.3.0.
const Release V1_0_0{"1.0.0", {{"torvix", "exe-1.0", true}, {"data.txt", "data-1.0"}}, {}, {}, "2025-12-31"};
// A pre-release ranks below its release: seen from 1.2.0, the newer versions are expected as
// 1.3.0-rc.1 and then 1.3.0. It names no launch files, so a plan that targets it has no launch
// executable.
const Release V1_3_0_RC_1{"1.3.0-rc.1", {{"torvix", "exe-1.3rc", true}, {"data.txt", "data-1.3rc"}}, {}, {}, "2024-02-01"};
// The numbers identify configuration files across releases. From here to 1.3.0, number 1 keeps its
// name and the file is kept, 2 disappears and legacy.json is deprecated, 3 changes from
// user-variables.json to vars.json and becomes a rename, and 5 appears and is new.
const Release V1_2_0{"1.2.0",
                     {{"torvix", "exe-1.2", true}, {"data.txt", "data-1.2"}, {"old.txt", "old"}},
                     {{1, "user-config.json"}, {2, "legacy.json"}, {3, "user-variables.json"}},
                     {},
                     "2024-01-01"};
const std::vector<Release> MAIN_RELEASES{V1_3_0, V1_0_0, V1_3_0_RC_1, V1_2_0};
const Release BETA_0_9_0{"0.9.0", {{"torvix", "beta-0.9"}}, {}, {}, "2024-05-01"};
const Release BETA_0_5_0{"0.5.0", {{"torvix", "beta-0.5"}}, {}, {}, "2024-04-01"};

// Repeats the core and configuration names of release 1.2.0, because the planner learns what is
// installed from the local manifest and not from the release list.
const LocalInstallation INSTALLED_1_2_0{
    "main", "1.2.0", {"torvix", "data.txt", "old.txt"}, {{1, "user-config.json"}, {2, "legacy.json"}, {3, "user-variables.json"}}};
// Holds no configuration files, so rows that need the user's settings on disk must add them.
const std::map<std::string, std::string> FILES_1_2_0{
    {"torvix", "exe-1.2"}, {"data.txt", "data-1.2"}, {"old.txt", "old"}};
const LocalInstallation INSTALLED_1_3_0{"main", "1.3.0", {"torvix", "data.txt", "new.txt"}, {}};
const std::map<std::string, std::string> FILES_1_3_0{{"torvix", "exe-1.3"}, {"data.txt", "data-1.3"}, {"new.txt", "new"}};

// The defaults describe an upgrade from an untouched 1.2.0 to the latest main release, so a row
// states just its differences. Fields that follow one another here must keep that order in the
// rows' designated initialisers, as C++ requires.
struct StrategyCase {
    std::string name;
    LocalInstallation installation = INSTALLED_1_2_0;
    std::map<std::string, std::string> files_on_disk = FILES_1_2_0;
    std::vector<std::string> directories_on_disk = {};
    Variants variants = {{"main", MAIN_RELEASES}};
    // Kept apart from the variants, so that a row can offer a release whose assets are not
    // registered. A row that adds a variant has to register its releases here too, as the switch
    // to beta does.
    std::vector<Release> registered_releases = MAIN_RELEASES;
    std::optional<std::string> requested_version = std::nullopt;
    std::optional<std::string> requested_variant = std::nullopt;
    // Relative to the installation unless absolute.
    std::string executable = "torvix";
    // Summary fields (see summarise) that the case checks; "error" when planning must fail.
    std::map<std::string, std::string> expected;
};

std::string joined_names(const std::vector<const ICoreFile*>& list_of_files) {
    std::string text;
    // The separator is added only once there is text before it, so an empty list gives an empty
    // string, which rows use to expect that nothing is in a list.
    for (const auto* file : list_of_files) text += (text.empty() ? "" : " ") + path_text(file->filename());
    return text;
}

std::string joined_paths(const std::vector<std::filesystem::path>& list_of_paths) {
    std::string text;
    for (const auto& path : list_of_paths) text += (text.empty() ? "" : " ") + path_text(path);
    return text;
}

std::string joined_versions(const std::vector<const IVersion*>& list_of_versions) {
    std::string text;
    for (const auto* version : list_of_versions) text += (text.empty() ? "" : " ") + version->number().text();
    return text;
}

// The keys are the field names that rows use in their expected map, so renaming one here means
// renaming it in the rows. Lists keep the order of the strategy, which makes that order part of
// what is checked.
std::map<std::string, std::string> summarise(const UpdateStrategy& strategy) {
    const auto& core = strategy.core_file_changes;
    const auto& config = strategy.config_file_changes;
    std::string renames;
    for (const auto& rename : config.list_of_files_to_rename) {
        renames += (renames.empty() ? "" : " ") + path_text(rename.original_filename) + "->" +
                   path_text(rename.new_filename);
    }
    // The verdict and the availability come from a second class that judges the finished strategy,
    // so rows with these fields test both together.
    const UpdatePotential potential(strategy);
    return {
        {"target", strategy.target_variant->name() + " / " + strategy.target_version->number().text()},
        {"new", joined_names(core.list_of_new_files_to_acquire)},
        {"missing", joined_names(core.list_of_missing_files_to_acquire)},
        {"changed", joined_names(core.list_of_changed_files_to_acquire)},
        {"unchanged", joined_names(core.list_of_unchanged_files)},
        {"deprecated", joined_paths(core.list_of_files_that_are_deprecated)},
        {"config deprecated", joined_paths(config.list_of_files_that_are_deprecated)},
        {"config renames", renames},
        {"config kept", joined_paths(config.list_of_files_to_leave)},
        {"config new", joined_paths(config.list_of_new_files)},
        {"newer", joined_versions(strategy.list_of_newer_versions)},
        {"previous", joined_versions(strategy.list_of_previous_versions)},
        {"backup core", joined_paths(strategy.backup_file_set.list_of_core_files_to_backup)},
        {"backup config", joined_paths(strategy.backup_file_set.list_of_config_files_to_backup)},
        {"backup clobbered", joined_paths(strategy.backup_file_set.list_of_clobbered_files_to_backup)},
        {"system", strategy.current_operating_system},
        {"executable", path_text(strategy.current_executable_filename)},
        {"launch", strategy.launch_executable ? path_text(strategy.launch_executable->filename()) : "none"},
        {"verdict", potential.message()},
        {"available", potential.is_update_available() ? "yes" : "no"},
    };
}

// Release 1.3.0 with more core files and other configuration files, alone in the manifest.
StrategyCase unsound_release_case(std::string name, const std::vector<updater_test::ReleaseFile>& more_core_files,
                                  std::map<int, std::string> config_files, std::string error) {
    // Works on a copy, since V1_3_0 is shared by the other rows. The extra core files are added to
    // the sound ones, while the configuration files are replaced as a whole, so a row that is not
    // about configuration must pass the usual ones. The altered release is also registered, so its
    // files have assets and a missing asset can't be the reason for the refusal.
    Release release = V1_3_0;
    release.core_files.insert(release.core_files.end(), more_core_files.begin(), more_core_files.end());
    release.config_files = std::move(config_files);
    return StrategyCase{.name = std::move(name),
                        .variants = {{"main", {release}}},
                        .registered_releases = {release},
                        .expected = {{"error", std::move(error)}}};
}

// Releases that could not be performed without harm are refused before anything is fetched.
std::vector<StrategyCase> unsound_release_cases() {
    const std::map<int, std::string> config_1_3_0 = V1_3_0.config_files;
    // Most rows add one core file whose name or place is unsound. For the 300-byte component, the
    // message quotes just the first 32 characters, followed by dots, and states the limit of 255
    // bytes. The row with user-variables.json as a core file drops that name from the release's
    // configuration files, so the clash is with the installed manifest, which still lists it under
    // number 3.
    std::vector<StrategyCase> cases{
        unsound_release_case("name with a trailing separator", {{"lib/", "library"}}, config_1_3_0,
                             "File 'lib/' can't be updated: the name ends with a directory separator"),
        unsound_release_case("component of 300 bytes", {{"lib/" + std::string(300, 'x'), "library"}}, config_1_3_0,
                             "File 'lib/" + std::string(300, 'x') + "' can't be updated: the component '" +
                                 std::string(32, 'x') + "...' is longer than 255 bytes"),
        unsound_release_case("path through the settings file", {{"user-config.json/x", "x"}}, config_1_3_0,
                             "File 'user-config.json/x' can't be updated: '{root}/user-config.json' is not a directory"),
        unsound_release_case("one file of the release below another", {{"plugins", "p"}, {"plugins/a.so", "a"}},
                             config_1_3_0,
                             "File 'plugins/a.so' can't be updated: 'plugins' is a file of the release"),
        unsound_release_case("core file named like a configuration file", {{"user-variables.json", "{}"}},
                             {{1, "user-config.json"}},
                             "Core file 'user-variables.json' is also named as a configuration file"),
        unsound_release_case("settings renamed onto the variables", {}, {{1, "user-variables.json"}},
                             "Configuration file 'user-variables.json' already exists, so 'user-config.json' can't be "
                             "renamed to it"),
        unsound_release_case("core file over the settings' backup", {{"user-config.json.old", "{}"}}, config_1_3_0,
                             "File 'user-config.json.old' belongs to the user, so the release can't replace it"),
        unsound_release_case("file in an update's temporary directory", {{"update-temp-abc/tvxu-perform_journal.json", "{}"}},
                             config_1_3_0,
                             "File 'update-temp-abc/tvxu-perform_journal.json' can't be updated: it lies in a folder "
                             "of the updater's own"),
        unsound_release_case("file in the backup directory", {{"update-backup/old.zip", "zip"}}, config_1_3_0,
                             "File 'update-backup/old.zip' can't be updated: it lies in a folder of the updater's own"),
    };
    // Two rows depend on these files: a path through user-config.json fails because that is a file
    // on disk, and renaming the settings to user-variables.json fails because the target exists.
    // Rows added after this loop don't get them, and the last one relies on user-config.json being
    // absent.
    for (auto& test_case : cases) {
        test_case.files_on_disk["user-config.json"] = "{}";
        test_case.files_on_disk["user-variables.json"] = "{}";
    }
    // The installed manifest claims the settings' backup as a core file and release 1.3.0 doesn't
    // list it. It would therefore count as deprecated and be deleted, which must be refused even
    // though a manifest names it.
    LocalInstallation with_user_file_as_core = INSTALLED_1_2_0;
    with_user_file_as_core.core_files.push_back("user-config.json.old");
    cases.push_back({.name = "installed manifest listing the settings' backup as a core file",
                     .installation = with_user_file_as_core,
                     .expected = {{"error", "File 'user-config.json.old' belongs to the user, so the release can't "
                                            "delete it"}}});
    // Release 1.3.0 no longer has old.txt, so the plan would delete it, but the name now belongs
    // to a directory. The file is left out of files_on_disk because both can't exist under one
    // name.
    cases.push_back({.name = "deprecated file that is a directory",
                     .files_on_disk = {{"torvix", "exe-1.2"}, {"data.txt", "data-1.2"}},
                     .directories_on_disk = {"old.txt"},
                     .expected = {{"error", "File 'old.txt' can't be updated: it is a directory and can't be removed"}}});
    // Number 1 changes its name from user-config.json to settings.json, while 2 and 3 stay as
    // installed, so exactly one rename is planned.
    Release settings_renamed = V1_3_0;
    settings_renamed.config_files = {{1, "settings.json"}, {2, "legacy.json"}, {3, "user-variables.json"}};
    // Unlike the rows before it, this one must produce a plan. The target settings.json exists but
    // its source user-config.json does not, so the rename is still listed and the user's
    // settings.json joins the backup list. That list also names configuration files that aren't on
    // disk, such as legacy.json.
    cases.push_back({.name = "taken rename target is saved when there is nothing to rename",
                     .files_on_disk = {{"torvix", "exe-1.2"}, {"data.txt", "data-1.2"}, {"settings.json", "mine"}},
                     .variants = {{"main", {settings_renamed}}},
                     .registered_releases = {settings_renamed},
                     .expected = {{"config renames", "user-config.json->settings.json"},
                                  {"backup config", "user-config.json legacy.json user-variables.json settings.json"}}});
    return cases;
}

// Rows that must succeed come mixed with rows that must be refused; the "error" field tells them
// apart. The first row checks each summary field, and the later ones check what their change
// affects.
std::vector<StrategyCase> strategy_cases() {
    // In the first row, torvix and data.txt differ from the contents in 1.3.0 and are changed,
    // new.txt is listed only by the release and is new, and old.txt is listed only by the
    // installation and is deprecated. The previous versions include the installed one, hence 1.0.0
    // and 1.2.0. The newer versions end at the target: a request for 1.3.0-rc.1 leaves 1.3.0 out.
    // An edited data.txt in an installed 1.3.0 counts as changed, yet no update is available,
    // because the verdict goes by version and variant.
    return {
        {.name = "upgrade with newer and previous releases",
         .expected = {{"target", "main / 1.3.0"},
                      {"new", "new.txt"},
                      {"missing", ""},
                      {"changed", "torvix data.txt"},
                      {"unchanged", ""},
                      {"deprecated", "old.txt"},
                      {"config deprecated", "legacy.json"},
                      {"config renames", "user-variables.json->vars.json"},
                      {"config kept", "user-config.json"},
                      {"config new", "new.json"},
                      {"newer", "1.3.0-rc.1 1.3.0"},
                      {"previous", "1.0.0 1.2.0"},
                      {"backup core", "torvix data.txt old.txt"},
                      {"backup config", "user-variables.json user-config.json legacy.json"},
                      {"backup clobbered", ""},
                      {"system", "linux"},
                      {"executable", "torvix"},
                      {"launch", "torvix"},
                      {"verdict", "Upgrade available to: main / 1.3.0"},
                      {"available", "yes"}}},
        {.name = "edited file of the current version",
         .installation = INSTALLED_1_3_0,
         .files_on_disk = {{"torvix", "exe-1.3"}, {"data.txt", "edited"}, {"new.txt", "new"}},
         .expected = {{"changed", "data.txt"},
                      {"unchanged", "torvix new.txt"},
                      {"newer", ""},
                      {"previous", "1.0.0 1.2.0 1.3.0-rc.1 1.3.0"},
                      {"verdict", "You have the current version: main / 1.3.0"},
                      {"available", "no"}}},
        {.name = "newer version installed",
         .installation = {"main", "2.0.0", {"torvix", "data.txt", "new.txt"}, {}},
         .files_on_disk = FILES_1_3_0,
         .expected = {{"newer", ""},
                      {"verdict", "You have a newer version: main / 2.0.0 than the latest available: main / 1.3.0"},
                      {"available", "no"}}},
        {.name = "switch to an older variant",
         .variants = {{"main", MAIN_RELEASES}, {"beta", {BETA_0_9_0, BETA_0_5_0}}},
         .registered_releases = {V1_3_0, V1_0_0, V1_3_0_RC_1, V1_2_0, BETA_0_9_0, BETA_0_5_0},
         .requested_variant = "beta",
         .expected = {{"target", "beta / 0.9.0"},
                      {"newer", ""},
                      {"previous", "0.9.0 0.5.0"},
                      {"changed", "torvix"},
                      {"deprecated", "data.txt old.txt"},
                      {"launch", "none"},
                      {"verdict", "Switch variant: beta / 0.9.0"},
                      {"available", "yes"}}},
        {.name = "requested pre-release",
         .requested_version = "1.3.0-rc.1",
         .expected = {{"target", "main / 1.3.0-rc.1"}, {"newer", "1.3.0-rc.1"}, {"launch", "none"}}},
        {.name = "listed file missing on disk",
         .files_on_disk = {{"torvix", "exe-1.2"}, {"old.txt", "old"}},
         .expected = {{"missing", "data.txt"}, {"changed", "torvix"}, {"backup core", "torvix old.txt"}}},
        {.name = "new file clobbers an unlisted file",
         .files_on_disk = {{"torvix", "exe-1.2"}, {"data.txt", "data-1.2"}, {"old.txt", "old"}, {"new.txt", "mine"}},
         .expected = {{"new", "new.txt"}, {"backup clobbered", "new.txt"}}},
        {.name = "new file would clobber a directory",
         .directories_on_disk = {"new.txt"},
         .expected = {{"error", "Destination file 'new.txt' already exists and is a directory"}}},
        {.name = "installed file cannot be hashed",
         .files_on_disk = {{"torvix", "exe-1.2"}, {"old.txt", "old"}},
         .directories_on_disk = {"data.txt"},
         .expected = {{"error", "Error hashing '{root}/data.txt': Is a directory"}}},
        {.name = "executable outside the application directory",
         .executable = "/opt/elsewhere/torvix",
         .expected = {{"error",
                       "Current executable '/opt/elsewhere/torvix' is not running from the application directory"}}},
        {.name = "executable not listed",
         .files_on_disk = {{"torvix", "exe-1.2"}, {"data.txt", "data-1.2"}, {"old.txt", "old"}, {"bin/other", "x"}},
         .executable = "bin/other",
         .expected = {{"error", "Current executable '{root}/bin/other' is not listed in the core files"}}},
        {.name = "unknown variant",
         .requested_variant = "nope",
         .expected = {{"error", "Requested variant 'nope' does not exist in the version manifest"}}},
        {.name = "unknown version",
         .requested_version = "9.9.9",
         .expected = {{"error", "Requested version '9.9.9' in variant 'main' does not exist in the version manifest"}}},
        {.name = "variant without versions",
         .variants = {{"main", MAIN_RELEASES}, {"empty", {}}},
         .requested_variant = "empty",
         .expected = {{"error", "Requested variant 'empty' has no versions in the version manifest"}}},
        {.name = "core file without an asset",
         .registered_releases = {V1_0_0, V1_2_0},
         .expected = {{"error", "Core file 'torvix' with digest '" + updater_test::sha3_224_hex("exe-1.3") +
                                    "' does not appear in the asset register"}}},
    };
}

// Error texts contain the scratch directory's path, which is known only at run time, so rows write
// {root} in its place. Just the first marker is replaced, which suffices because no expected text
// has two; a text without one is returned as it is.
std::string with_root(std::string text, const std::filesystem::path& root) {
    const std::string marker = "{root}";
    if (const auto at = text.find(marker); at != std::string::npos) text.replace(at, marker.size(), root.string());
    return text;
}

// Runs each row in a fresh scratch directory, so files from one row can't affect the next. The
// trace adds the row's name to failure messages.
void expect_plans(const std::vector<StrategyCase>& cases) {
    for (const auto& test_case : cases) {
        SCOPED_TRACE(test_case.name);
        const ScratchDirectory root;
        for (const auto& [name, content] : test_case.files_on_disk) root.write(name, content);
        for (const auto& name : test_case.directories_on_disk) std::filesystem::create_directories(root / name);
        // The loaded manifests and the directory are kept in this scope because the strategy
        // points into them instead of holding copies, as the address comparisons below check. They
        // must outlive it.
        const auto local = updater_test::load_local_manifest(updater_test::local_manifest_json(test_case.installation));
        const auto manifest = updater_test::load_version_manifest(updater_test::version_manifest_json(test_case.variants));
        const auto directory = updater_test::load_update_directory(
            updater_test::update_directory_json(test_case.registered_releases, "versions.json", "assets/"));
        const LocalFileHasher hasher;
        const LocalFileTester tester;
        // Joining with an absolute path gives that path alone, so the row with
        // /opt/elsewhere/torvix really names an executable outside the installation.
        const std::filesystem::path executable = root / test_case.executable;
        const UpdateStrategyRequest request{
            .root_directory = root.path(),
            .requested_version =
                test_case.requested_version ? std::optional(VersionNumber::parse(*test_case.requested_version))
                                            : std::nullopt,
            .requested_variant_name = test_case.requested_variant,
            .local_manifest = *local,
            .version_manifest = *manifest,
            .asset_register = directory->asset_register(),
            .file_hasher = hasher,
            .file_tester = tester,
            .executable_path_source = [&] { return executable; },
        };
        // An "error" field makes the row a refusal, and its other expected fields would not be
        // looked at.
        if (const auto error = test_case.expected.find("error"); error != test_case.expected.end()) {
            try {
                static_cast<void>(determine_update_strategy(request));
                // Reached only when planning returned instead of throwing; without it, a release
                // accepted by mistake would pass the row unnoticed.
                ADD_FAILURE() << "planned";
            } catch (const UpdateStrategyError& strategy_error) {
                EXPECT_EQ(std::string(strategy_error.what()), with_root(error->second, root.path()));
            }
            continue;
        }
        const UpdateStrategy strategy = determine_update_strategy(request);
        EXPECT_EQ(strategy.root_directory, root.path());
        EXPECT_EQ(strategy.local_manifest, local.get());
        EXPECT_EQ(strategy.version_manifest, manifest.get());
        EXPECT_EQ(strategy.asset_register, &directory->asset_register());
        const auto summary = summarise(strategy);
        // Only the fields named by the row are compared. A misspelt field name makes at() throw,
        // so it can't silently check nothing.
        for (const auto& [field, value] : test_case.expected) EXPECT_EQ(summary.at(field), value) << field;
    }
}

TEST(DetermineUpdateStrategy, PlansEachInstallation) { expect_plans(strategy_cases()); }

TEST(DetermineUpdateStrategy, RefusesReleasesThatCouldNotBePerformedSafely) { expect_plans(unsound_release_cases()); }

// The root is passed as an empty path, so the planner has to find the files through the working
// directory, which must be changed before planning.
TEST(DetermineUpdateStrategy, TheWorkingDirectoryIsTheDefaultRoot) {
    const ScratchDirectory root;
    for (const auto& [name, content] : FILES_1_2_0) root.write(name, content);
    // Declared after the scratch directory, so it is destroyed before it.
    const updater_test::WorkingDirectoryChange change(root.path());
    const auto local = updater_test::load_local_manifest(updater_test::local_manifest_json(INSTALLED_1_2_0));
    const auto manifest = updater_test::load_version_manifest(updater_test::version_manifest_json({{"main", MAIN_RELEASES}}));
    const auto directory =
        updater_test::load_update_directory(updater_test::update_directory_json(MAIN_RELEASES, "v.json", "a/"));
    const LocalFileHasher hasher;
    const LocalFileTester tester;
    const UpdateStrategy strategy = determine_update_strategy(UpdateStrategyRequest{
        .root_directory = {},
        .requested_version = std::nullopt,
        .requested_variant_name = std::nullopt,
        .local_manifest = *local,
        .version_manifest = *manifest,
        .asset_register = directory->asset_register(),
        .file_hasher = hasher,
        .file_tester = tester,
        .executable_path_source = [&] { return root / "torvix"; },
    });
    // The root stays empty in the strategy instead of being filled in with the working directory,
    // while the executable is still reduced to its name within the installation.
    EXPECT_EQ(strategy.root_directory, "");
    EXPECT_EQ(path_text(strategy.current_executable_filename), "torvix");
    // Shows that the files were really found: had the empty root led elsewhere, both would count
    // as missing and not as changed.
    EXPECT_EQ(joined_names(strategy.core_file_changes.list_of_changed_files_to_acquire), "torvix data.txt");
}

}  // namespace
}  // namespace torvix

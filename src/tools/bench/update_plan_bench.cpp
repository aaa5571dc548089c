/*
 * Builds a scratch installation with matching manifests in memory, then times
 * determine_update_strategy on it and prints the figures as JSON. The install function writes the
 * old release to disk and describes both releases; run loads those documents into their schemas
 * once, outside the repeated timing, and plans the same update in every repetition. Planning is
 * the only step repeated, and its results are only counted. BenchDirectory owns the files and has
 * to outlive everything that reads them.
 */
#include "tools/bench/update_plan_bench.hpp"

#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <system_error>

#include "client/updater/file_hasher.hpp"
#include "client/updater/file_tester.hpp"
#include "client/updater/sha3_224_hasher.hpp"
#include "client/updater/update_strategy.hpp"
#include "common/util/json_text.hpp"
#include "tools/bench/bench_timing.hpp"

namespace torvix {

namespace {

// The written file, both manifests, the launch entry and the executable path source all use this
// one name, so they stay in agreement.
constexpr const char* EXECUTABLE_NAME = "torvix";
// Files per folder of the installation, as a release spreads its files.
constexpr int FILES_PER_FOLDER = 100;

struct PlanBenchOptions {
    int file_count = 10'000;
    int repetitions = 5;
};

// A directory under the system's temporary directory, removed with its contents.
class BenchDirectory {
public:
    BenchDirectory() {
        // mkdtemp replaces the six X characters in place and creates the directory, so it needs a
        // writable buffer; the name is kept only after that.
        std::string name = (std::filesystem::temp_directory_path() / "torvix-plan-bench-XXXXXX").string();
        if (mkdtemp(name.data()) == nullptr) throw std::system_error(errno, std::generic_category(), "mkdtemp");
        path_ = name;
    }
    ~BenchDirectory() {
        // The overload with an error code keeps a failed removal from throwing out of the
        // destructor, which would end the program if another exception were already unwinding.
        std::error_code error;
        std::filesystem::remove_all(path_, error);
    }
    // A copy would remove the same directory a second time, while the other object still used it.
    BenchDirectory(const BenchDirectory&) = delete;
    BenchDirectory& operator=(const BenchDirectory&) = delete;

    [[nodiscard]] const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// The index alone fixes the folder: 250 gives data/folder-2/file-250.bin. New files continue the
// numbering, so with 10,000 installed files they start in folder-100.
std::string file_name(int index) {
    return "data/folder-" + std::to_string(index / FILES_PER_FOLDER) + "/file-" + std::to_string(index) + ".bin";
}

std::string installed_content(int index) {
    return "installed content of file " + std::to_string(index);
}

// File i of the installation: one in five is changed by the new release, one in ten dropped
// from it, and the new release adds a tenth as many new files.
struct Installation {
    OrderedJson local_manifest;
    OrderedJson version_manifest;
    OrderedJson update_directory;
};

// For 10,000 files this yields 2,000 changed, 1,000 dropped, 7,000 unchanged and 1,000 new ones,
// besides the executable, which changes too.
Installation install(const std::filesystem::path& root, int file_count) {
    OrderedJson local_files = OrderedJson::array();
    OrderedJson installed_files = OrderedJson::object();
    OrderedJson target_files = OrderedJson::object();
    OrderedJson assets = OrderedJson::object();
    // Describes a file of the next release without writing it to disk. Assets are keyed by content
    // digest, so files with equal content would share one asset.
    const auto add_target = [&](const std::string& name, const std::string& content, bool exe) {
        const std::string digest = sha3_224_digest(content).text();
        OrderedJson entry{{"digest", digest}};
        if (exe) entry["exe"] = true;
        target_files[name] = entry;
        assets[digest] = OrderedJson{{"uri", "assets/" + digest}, {"size", content.size()}};
    };
    // The digests in the manifests are taken from the same string, so the bytes must reach the
    // disk unaltered, hence binary mode. The temporary stream closes at the end of the statement,
    // before any hashing starts.
    const auto write = [&](const std::string& name, const std::string& content) {
        const std::filesystem::path path = root / name;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << content;
    };

    write(EXECUTABLE_NAME, "the program");
    local_files.push_back(EXECUTABLE_NAME);
    installed_files[EXECUTABLE_NAME] = OrderedJson{{"digest", sha3_224_digest("the program").text()}, {"exe", true}};
    add_target(EXECUTABLE_NAME, "the program, next release", true);
    for (int index = 0; index < file_count; ++index) {
        const std::string name = file_name(index);
        const std::string content = installed_content(index);
        write(name, content);
        local_files.push_back(name);
        installed_files[name] = OrderedJson{{"digest", sha3_224_digest(content).text()}};
        // Dropped files stay on disk and in the installed lists but never reach the target. Their
        // indices end in 9, which is no multiple of 5, so a file is never both dropped and
        // changed.
        if (index % 10 == 9) continue;
        add_target(name, index % 5 == 0 ? content + ", changed" : content, false);
    }
    // The division rounds down, so fewer than 10 files give no new ones.
    for (int index = file_count; index < file_count + file_count / 10; ++index) {
        add_target(file_name(index), "new content of file " + std::to_string(index), false);
    }

    const auto release = [](const std::string& date, OrderedJson core_files) {
        return OrderedJson{{"date", date},
                           {"log", "Release"},
                           {"launchFiles", {{"linux", EXECUTABLE_NAME}}},
                           {"coreFiles", std::move(core_files)},
                           {"configFiles", {{"1", "user-config.json"}}}};
    };
    Installation installation;
    // This document lists names only. Its variant and version point to the "1.0.0" entry under
    // "main" in the version manifest, which holds the digests of the installed files.
    installation.local_manifest =
        OrderedJson{{"format", 1},          {"variant", "main"},        {"version", "1.0.0"},
                    {"date", "2024-01-01"}, {"coreFiles", local_files}, {"configFiles", {{"1", "user-config.json"}}}};
    installation.version_manifest = OrderedJson{
        {"format", 2},
        {"variants",
         {{"main",
           {{"summary", "The main line"},
            {"versions",
             {{"1.0.0", release("2024-01-01", installed_files)}, {"1.1.0", release("2024-02-01", target_files)}}}}}}}};
    installation.update_directory =
        OrderedJson{{"format", 2}, {"versionManifestUri", "versions.json"}, {"assetRegister", {{"assets", assets}}}};
    return installation;
}

int run(const PlanBenchOptions& options) {
    // Declared first and so destroyed last, also when an exception leaves this function.
    const BenchDirectory directory;
    const Installation installation = install(directory.path(), options.file_count);

    auto start = Clock::now();
    LocalManifestSchema local_manifest;
    local_manifest.load(installation.local_manifest);
    VersionManifestSchema version_manifest;
    version_manifest.load(installation.version_manifest);
    UpdateDirectorySchema update_directory;
    update_directory.load(installation.update_directory);
    const double load_seconds = seconds_since(start);

    const LocalFileHasher hasher;
    const LocalFileTester tester;
    std::vector<double> times;
    OrderedJson counts;
    for (int repetition = 0; repetition < options.repetitions; ++repetition) {
        // The clock covers the planning call alone; counting the changes and destroying the
        // strategy come after it is read.
        start = Clock::now();
        const UpdateStrategy strategy = determine_update_strategy(UpdateStrategyRequest{
            .root_directory = directory.path(),
            .requested_version = std::nullopt,
            .requested_variant_name = std::nullopt,
            .local_manifest = local_manifest,
            .version_manifest = version_manifest,
            .asset_register = update_directory.asset_register(),
            .file_hasher = hasher,
            .file_tester = tester,
            .executable_path_source = [&] { return directory.path() / EXECUTABLE_NAME; },
        });
        times.push_back(seconds_since(start));
        const CoreFileChanges& changes = strategy.core_file_changes;
        // Each repetition plans the same update from unchanged inputs, so the counts of the last
        // one are enough.
        counts = OrderedJson{{"new", changes.list_of_new_files_to_acquire.size()},
                             {"changed", changes.list_of_changed_files_to_acquire.size()},
                             {"missing", changes.list_of_missing_files_to_acquire.size()},
                             {"unchanged", changes.list_of_unchanged_files.size()},
                             {"deprecated", changes.list_of_files_that_are_deprecated.size()}};
    }

    OrderedJson report;
    report["mode"] = "plan";
    report["files"] = options.file_count;
    report["repetitions"] = options.repetitions;
    report["documentLoadSeconds"] = load_seconds;
    report["medianSeconds"] = median_of(times);
    report["minSeconds"] = times.empty() ? 0.0 : *std::min_element(times.begin(), times.end());
    report["coreFiles"] = counts;
    std::cout << report.dump(4) << "\n";
    return 0;
}

}  // namespace

int run_update_plan_bench(const std::vector<std::string>& arguments) {
    PlanBenchOptions options;
    // Stopping one short of the end guarantees that an option has a value after it; an option in
    // last place is ignored, as are unknown arguments. The extra ++i steps over the value. Numbers
    // below 1 are raised to 1, so "--files 0" plans for one file.
    for (std::size_t i = 0; i + 1 < arguments.size(); ++i) {
        if (arguments[i] == "--files")
            options.file_count = std::max(1, std::stoi(arguments[++i]));
        else if (arguments[i] == "--repeat")
            options.repetitions = std::max(1, std::stoi(arguments[++i]));
    }
    // Unwinding leaves run before the handler's body executes, so the scratch directory's
    // destructor has already run when the message is printed.
    try {
        return run(options);
    } catch (const std::exception& error) {
        std::cerr << "torvix-bench plan: " << error.what() << "\n";
        return 1;
    }
}

}  // namespace torvix

/*
 * Runs the updater's fetching and planning without a network or an installation. Two document
 * texts go into a scraper factory held in memory, and the fetch reads them through the same
 * interfaces as downloaded ones. The resulting data is then read through and handed, with a local
 * manifest, to the update strategy, while a made-up hasher and tester answer for the installed
 * files by name alone. The fixed texts agree with one another and with the made-up digests, so a
 * caller can vary one document and keep the others sound.
 */
#include "support/fuzz_update_fixture.hpp"

#include <cstdint>
#include <functional>
#include <optional>

#include "client/updater/file_hasher.hpp"
#include "client/updater/file_tester.hpp"
#include "client/updater/update_potential.hpp"
#include "client/updater/update_strategy.hpp"
#include "common/util/json_text.hpp"
#include "support/fuzz_check.hpp"

namespace torvix::fuzz {
namespace {

// Describes an installed 1.0.0 that leaves work for a plan. Against 1.1.0 in the version manifest,
// old.txt is no longer a core file, lib/new.txt is added, config key 3 changes its name from
// user-variables.json to variables.json, and key 5 is new.
constexpr std::string_view LOCAL_MANIFEST = R"({
    "configFiles": {"1": "user-config.json", "3": "user-variables.json"},
    "coreFiles": ["torvix", "data.txt", "old.txt"],
    "date": "2024-01-01",
    "format": 1,
    "variant": "main",
    "version": "1.0.0"
})";

// Digests of made-up contents: "a..." is torvix 1.0.0, "b..." data.txt, "c..." torvix 1.1.0,
// "d..." torvix 2.0.0-rc.1, "e..." the beta's torvix.
constexpr std::string_view VERSION_MANIFEST = R"({
    "format": 2,
    "variants": {
        "main": {
            "summary": "The main line",
            "versions": {
                "1.1.0": {
                    "date": "2024-03-01",
                    "log": "Faster searches",
                    "launchFiles": {"linux": "torvix", "win32": "torvix"},
                    "coreFiles": {
                        "torvix": {"digest": "cccccccccccccccccccccccccccccccccccccccccccccccccccccccc", "exe": true},
                        "data.txt": {"digest": "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb"},
                        "lib/new.txt": {"digest": "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb"}
                    },
                    "configFiles": {"1": "user-config.json", "3": "variables.json", "5": "new.json"}
                },
                "1.0.0": {
                    "date": "2024-01-01",
                    "log": "First release",
                    "launchFiles": {"linux": "torvix"},
                    "coreFiles": {
                        "torvix": {"digest": "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", "exe": true},
                        "data.txt": {"digest": "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb"}
                    },
                    "configFiles": {"1": "user-config.json", "3": "user-variables.json"}
                },
                "2.0.0-rc.1": {
                    "date": "2024-05-01",
                    "log": "Candidate",
                    "launchFiles": {},
                    "coreFiles": {
                        "torvix": {"digest": "dddddddddddddddddddddddddddddddddddddddddddddddddddddddd"}
                    },
                    "configFiles": {}
                }
            }
        },
        "beta": {
            "summary": "The beta line",
            "versions": {
                "0.9.0": {
                    "date": "2024-02-01",
                    "log": "Beta",
                    "launchFiles": {"linux": "torvix"},
                    "coreFiles": {
                        "torvix": {"digest": "eeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeee", "exe": false}
                    },
                    "configFiles": {"1": "user-config.json"}
                }
            }
        }
    }
})";

// The keys are the digests that the version manifest uses, so each core file there has an entry
// here. The entries differ in form on purpose of coverage: an absolute address, an id without an
// address, a relative address that climbs a level, a size alone, and an address with a query and a
// fragment. One size is zero.
constexpr std::string_view UPDATE_DIRECTORY = R"({
    "format": 2,
    "versionManifestUri": "versions.json",
    "assetRegister": {
        "templateAssetUri": "assets/<>.bin",
        "assets": {
            "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa": {"uri": "https://cdn.example.org/a", "size": 10},
            "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb": {"id": "data", "size": 0},
            "cccccccccccccccccccccccccccccccccccccccccccccccccccccccc": {"uri": "../c", "size": 12},
            "dddddddddddddddddddddddddddddddddddddddddddddddddddddddd": {"size": 7},
            "eeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeee": {"uri": "e?x=1#f", "size": 3}
        }
    }
})";

// Serves the directory at its address and the version manifest at any other.
class MemoryScraper final : public IUrlScraper {
public:
    // Keeps references, not copies: both strings must outlive the scraper.
    MemoryScraper(const std::string& directory_text, const std::string& version_manifest_text)
        : directory_text_(directory_text), version_manifest_text_(version_manifest_text) {}

    // Delivers the whole text in one step, so progress is reported once, as 100, and before the
    // size is tested: a response that is then refused has still been reported.
    ScrapeResult try_scrape_url(std::string_view url, const ScrapeProgressCallback& progress_callback,
                                std::optional<std::uint64_t> max_content_size) override {
        if (progress_callback) progress_callback("Fetching " + std::string(url), 100);
        // Any address but that of the directory gets the version manifest, so the fetch still
        // finds it when a fuzzed directory names an odd address for it.
        const std::string& content = url == UPDATE_DIRECTORY_URL ? directory_text_ : version_manifest_text_;
        // The caller's limit replaces the default one. A text of exactly the limit passes: with a
        // limit of 10, ten bytes succeed and eleven fail.
        const std::uint64_t limit = max_content_size.value_or(MAX_DOCUMENT_SIZE);
        if (content.size() > limit) return ScrapeResult::failure(size_limit_message("Response", limit));
        return ScrapeResult::success(content);
    }
    // There is no connection to end, and the callback is not called.
    void close(const ScrapeCloseCallback&) override {}

private:
    const std::string& directory_text_;
    const std::string& version_manifest_text_;
};

// Each call for a scraper gives the same one, which lives as long as the pool.
class MemoryScraperPool final : public IUrlScraperPool {
public:
    MemoryScraperPool(const std::string& directory_text, const std::string& version_manifest_text)
        : scraper_(directory_text, version_manifest_text) {}
    IUrlScraper& scraper() override { return scraper_; }

private:
    MemoryScraper scraper_;
};

// Owns the two texts that its pools and their scrapers refer to, so the factory must outlive each
// pool it makes.
class MemoryScraperFactory final : public IUrlScraperFactory {
public:
    MemoryScraperFactory(std::string directory_text, std::string version_manifest_text)
        : directory_text_(std::move(directory_text)), version_manifest_text_(std::move(version_manifest_text)) {}

    // The close callback is ignored, as nothing here needs closing.
    [[nodiscard]] std::unique_ptr<IUrlScraperPool> new_pool(ScrapeCloseCallback) const override {
        return std::make_unique<MemoryScraperPool>(directory_text_, version_manifest_text_);
    }

private:
    std::string directory_text_;
    std::string version_manifest_text_;
};

// The installed files: every file but "missing*" exists, "dir*" is a directory, and a file's
// digest is that of the 1.0.0 release for its name.
class MadeUpHasher final : public IFileHasher {
public:
    // Only the last part of the path counts, so lib/new.txt is judged as new.txt. A byte 0xAA is
    // written aa in hexadecimal, which gives the run of a that the manifest has for torvix 1.0.0.
    // An update to 1.1.0 therefore finds torvix changed (a against c) and data.txt the same (b
    // against b).
    [[nodiscard]] HexDigest hash_file(const std::filesystem::path& path) const override {
        const std::string name = path.filename().string();
        // A missing file has an error type of its own, apart from the general one for a directory,
        // so a plan can meet both.
        if (name.starts_with("missing")) throw HashFileNotFoundError("no such file");
        if (name.starts_with("dir")) throw HashError("is a directory");
        return HexDigest(std::string(HexDigest::DIGEST_SIZE, name == "torvix" ? '\xAA' : '\xBB'));
    }
};

class MadeUpTester final : public IFileTester {
public:
    // Follows the same naming rule as the hasher, so the two agree about a file: "missing.txt"
    // gives false and false, "dir1" true and false, "data.txt" true and true.
    [[nodiscard]] FileStat stat_file(const std::filesystem::path& path) const override {
        const std::string name = path.filename().string();
        return FileStat{path, !name.starts_with("missing"), !name.starts_with("missing") && !name.starts_with("dir")};
    }
};

// Built on first use and then shared. The hasher and tester look only at names, so the directory
// need not exist.
const std::filesystem::path& made_up_root() {
    static const std::filesystem::path root = "/nonexistent/torvix-fuzz-root";
    return root;
}

// Reads every part of the documents, as the update dialog shows them.
std::size_t read_everything(const ILocalManifest& local_manifest, const CachedRemoteUpdateData& remote) {
    // The sum has no meaning of its own; adding up the lengths is a way to make each getter run
    // and its string be built.
    std::size_t size = local_manifest.variant_name().size() + local_manifest.version_number().text().size();
    for (const auto& filename : local_manifest.core_files().to_vector()) size += filename.string().size();
    for (const auto& [key, file] : local_manifest.config_files()) size += file.filename().string().size();

    const IAssetRegister& asset_register = remote.update_directory().asset_register();
    for (const auto& [digest, asset] : asset_register.assets()) {
        // An asset may lack an address or an identifier, and a missing one adds nothing.
        size += asset.digest().text().size() + asset.url().value_or("").size() +
                asset.identifier().value_or("").size();
        // Resolving against the directory's own address covers relative addresses; a digest that
        // gives no address is passed over.
        if (const auto url = asset_register.resolve_asset_url(UPDATE_DIRECTORY_URL, digest)) size += url->size();
    }
    for (const auto& [name, variant] : remote.version_manifest().variants()) {
        size += variant.name().size() + variant.summary().size();
        for (const auto& [number, version] : variant.versions()) {
            size += version.number().text().size() + version.log().size();
            for (const auto& [system, launch_file] : version.launch_files()) size += system.size();
            for (const auto& [filename, core_file] : version.core_files()) {
                size += core_file.filename().string().size() + core_file.digest().text().size();
                // Looked up by the digest that the version names, not by one taken from the
                // register, so a digest the register does not hold is tried too.
                if (const auto url = asset_register.resolve_asset_url(UPDATE_DIRECTORY_URL, core_file.digest())) {
                    size += url->size();
                }
            }
            for (const auto& [key, config_file] : version.config_files()) size += config_file.filename().string().size();
        }
    }
    return size;
}

}  // namespace

// These views point at constants, so they stay valid for the whole run.
std::string_view fixed_local_manifest_text() { return LOCAL_MANIFEST; }
std::string_view fixed_version_manifest_text() { return VERSION_MANIFEST; }
std::string_view fixed_update_directory_text() { return UPDATE_DIRECTORY; }

std::optional<CachedRemoteUpdateData> fetch_update_documents(std::string directory_text,
                                                             std::string version_manifest_text,
                                                             IPrinter& normal_printer, IPrinter& error_printer) {
    // The cache is local to the call, so documents fetched for an earlier input cannot answer for
    // this one.
    RemoteUpdateDataCache cache;
    const MemoryScraperFactory factory(std::move(directory_text), std::move(version_manifest_text));
    return CachedRemoteUpdateData::fetch(cache, UPDATE_DIRECTORY_URL, factory, normal_printer, error_printer);
}

std::unique_ptr<LocalManifestSchema> fixed_local_manifest() {
    auto manifest = std::make_unique<LocalManifestSchema>();
    // The parse result is used without a test because the text is a constant of this program; an
    // edit that breaks its JSON breaks this line.
    manifest->load(*try_parse_json(LOCAL_MANIFEST));
    return manifest;
}

void plan_update(const ILocalManifest& local_manifest, const CachedRemoteUpdateData& remote) {
    // The store to a volatile must take place, which keeps the compiler from dropping the reading
    // whose result is otherwise unused.
    volatile std::size_t sink = read_everything(local_manifest, remote);
    static_cast<void>(sink);
    const MadeUpHasher hasher;
    const MadeUpTester tester;
    // Plans once with no variant asked for and once for "beta", a change of line from the "main"
    // of the fixed local manifest. A fuzzed manifest may have no such variant.
    for (const std::optional<std::string>& variant : {std::optional<std::string>{}, std::optional<std::string>{"beta"}}) {
        const UpdateStrategyRequest request{
            .root_directory = made_up_root(),
            .requested_version = std::nullopt,
            .requested_variant_name = variant,
            .local_manifest = local_manifest,
            .version_manifest = remote.version_manifest(),
            .asset_register = remote.update_directory().asset_register(),
            .file_hasher = hasher,
            .file_tester = tester,
            .executable_path_source = [] { return made_up_root() / "torvix"; },
        };
        // Refusing to plan is an accepted outcome and does not stop the next variant from being
        // tried. Another type of exception is not caught here and leaves the function.
        try {
            const UpdateStrategy strategy = determine_update_strategy(request);
            const UpdatePotential potential(strategy);
            require(!potential.message().empty(), "an update plan is weighed with a message");
        } catch (const UpdateStrategyError&) {
            // No plan: the dialog says why.
        }
    }
}

}  // namespace torvix::fuzz

/*
 * Prepares an update that adds one file, data.bin, while the tests vary where its asset comes from
 * and what size the register claims for it. The fixture plans the update, lets prepare_update
 * fetch the asset from an HTTPS test server or a file address, and returns the error text or
 * nothing. The tests then look into the temporary directory for the stored asset and, in part,
 * into the installation for changes. Manifest and register are built separately, so they can be
 * made to disagree. A data size other than the default has to be set before preparing, because
 * both the manifest and the expected digest follow from it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <future>
#include <memory>
#include <stop_token>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "client/updater/file_hasher.hpp"
#include "client/updater/file_tester.hpp"
#include "client/updater/prepare_update.hpp"
#include "client/updater/updater_test_support.hpp"
#include "common/internet/internet_test_server.hpp"
#include "common/internet/url_scraper_factory.hpp"
#include "common/output/print/capturing_printer.hpp"

namespace torvix {
namespace {

using updater_test::ScratchDirectory;
using updater_test::sha3_224_hex;

using namespace std::chrono_literals;

// Registered as the asset's size, this is also the limit for what may be read, and messages print
// it as 1,500.
constexpr std::size_t ASSET_SIZE = 1500;

// The bytes that the test server's /large route sends: 0, 1, ... 250, 0, 1, ...
std::string server_pattern(std::size_t size) {
    // The last byte at the default size is 1,499 % 251 = 244. Because 251 does not divide block
    // sizes such as 1,024, a block lost or repeated on the way would shift the pattern and change
    // the digest.
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i % 251);
    return bytes;
}

// An installation of 1.0.0 whose update to 1.1.0 adds one file, data.bin, downloaded from
// wherever the case's asset register says.
class PrepareUpdateDownloadTest : public testing::Test {
protected:
    PrepareUpdateDownloadTest() {
        app.write("torvix", "exe");
        app.write("user-config.json", "{\"settings\": 1}");
        app.write("user-variables.json", "{\"a\": 1}");
        // The manifest names torvix and user-config.json but not user-variables.json, which is on
        // disk all the same and has to keep its content too.
        local = updater_test::load_local_manifest(
            updater_test::local_manifest_json({"main", "1.0.0", {"torvix"}, {{1, "user-config.json"}}}));
        use_data_size(ASSET_SIZE);
    }

    // The update's data.bin: the first `size` bytes of the server's pattern.
    void use_data_size(std::size_t size) {
        data_size = size;
        // torvix has the same content in both releases, which leaves data.bin as the one file
        // whose content has to be fetched.
        const std::vector<updater_test::Release> releases{
            {"1.0.0", {{"torvix", "exe", true}}, {{1, "user-config.json"}}, {}},
            {"1.1.0", {{"torvix", "exe", true}, {"data.bin", server_pattern(size)}}, {{1, "user-config.json"}}, {}}};
        manifest = updater_test::load_version_manifest(updater_test::version_manifest_json({{"main", releases}}));
    }

    // Plans and prepares with data.bin's asset at `asset_url` with the size `asset_size`; the
    // preparation's error, or nothing.
    std::optional<std::string> prepare(const std::string& update_directory_url, const std::string& asset_url,
                                       std::int64_t asset_size, std::stop_token stop_token = {}) {
        // The asset's key is the digest of the expected bytes, while its address and size come
        // from the caller. A case can thus tie the right digest to wrong bytes or claim a size
        // that the source does not keep to.
        const OrderedJson register_json{{"format", 2},
                                        {"versionManifestUri", "versions.json"},
                                        {"assetRegister",
                                         {{"assets",
                                           {{sha3_224_hex("exe"), {{"uri", "exe"}, {"size", 3}}},
                                            {data_digest(), {{"uri", asset_url}, {"size", asset_size}}}}}}}};
        // The register is built in memory and kept in the fixture, since tests ask it for the
        // resolved address after this method has returned.
        directory = updater_test::load_update_directory(register_json);
        strategy = determine_update_strategy(UpdateStrategyRequest{
            .root_directory = app.path(),
            .requested_version = std::nullopt,
            .requested_variant_name = std::nullopt,
            .local_manifest = *local,
            .version_manifest = *manifest,
            .asset_register = directory->asset_register(),
            .file_hasher = hasher,
            .file_tester = tester,
            .executable_path_source = [this] { return app / "torvix"; },
        });
        // A failed preparation removes its temporary directory, so each call starts with a new
        // one. The object stays in the fixture because tests still need its path once the
        // directory is gone.
        temp = TempDirectoryCreator(scratch.path()).create();
        try {
            // An empty time stamp is enough, as no test here looks at the backup's name. The
            // default stop token has no stop state behind it, so it can never ask for a stop.
            static_cast<void>(prepare_update(PrepareUpdateArguments{
                .update_strategy = strategy,
                .backup_directory = "update-backup",
                .time_stamp = {},
                .update_directory_url = update_directory_url,
                .asset_register = directory->asset_register(),
                .temp_directory = *temp,
                .scraper_factory = factory,
                .printer = printer,
                .stop_token = std::move(stop_token),
            }));
        } catch (const PrepareUpdateError& error) {
            return error.what();
        }
        return std::nullopt;
    }

    [[nodiscard]] std::string data_digest() const { return sha3_224_hex(server_pattern(data_size)); }

    // Needs an earlier call of prepare. The answer is false when the asset alone is absent and
    // also when the whole temporary directory is gone.
    [[nodiscard]] bool asset_stored() const { return std::filesystem::exists(temp->path_of(data_digest())); }

    UrlScraperFactory make_factory() {
        UrlScraperOptions options;
        // The server's certificates come from its own authority, which has to be named here for
        // HTTPS connections to it to be accepted.
        options.trusted_ca_file = server.certificates().authority_file;
        // A wait on this clock moves now forward by the requested time and returns at once, so
        // throttling costs the tests no real time.
        options.throttle_clock = ThrottleClock{[this] { return now; }, [this](ThrottleClock::Duration d) { now += d; }};
        // The test with the slow download depends on these numbers: its 1,100 bytes a second stay
        // above the low speed limit of 100, and it has to be stopped well before the 20 seconds
        // are over.
        options.transfer_limits = TransferLimits{.deadline = 20s, .low_speed_limit = 100, .low_speed_time = 5s};
        return UrlScraperFactory(options);
    }

    std::size_t data_size = ASSET_SIZE;
    const internet_test::InternetTestServer server;
    ScratchDirectory scratch;
    ScratchDirectory app;
    ScratchDirectory files;
    ThrottleClock::TimePoint now{};
    // Has to be declared after server: members are initialised in the order of their declaration,
    // and make_factory reads the server's certificates while doing so.
    const UrlScraperFactory factory = make_factory();
    LocalFileHasher hasher;
    LocalFileTester tester;
    CapturingPrinter printer;
    std::unique_ptr<LocalManifestSchema> local;
    std::unique_ptr<VersionManifestSchema> manifest;
    std::unique_ptr<UpdateDirectorySchema> directory;
    UpdateStrategy strategy;
    std::unique_ptr<ITempDirectory> temp;
};

TEST_F(PrepareUpdateDownloadTest, AssetsComeOnlyFromAllowedPlacesAndNoLargerThanTheirSize) {
    // Opening a FIFO for reading normally blocks until a writer appears, and none does here, so
    // code that simply opened it would hang instead of failing.
    ASSERT_EQ(mkfifo((files / "fifo").c_str(), 0600), 0);
    files.write("data.bin", server_pattern(ASSET_SIZE));
    files.write("long.bin", server_pattern(ASSET_SIZE + 1));
    // The directory's address is the base for relative ones and decides which schemes its assets
    // may use. Against /update/directory.json, the address ../large?size=1500 becomes
    // /large?size=1500 on the same server.
    const std::string https_directory = server.url("/update/directory.json");
    const std::string local_directory = files.url_of("directory.json");
    const std::string refused_file = "Refusing address with scheme 'file' in a document fetched over HTTPS";
    const std::string too_long = "Response exceeds the size limit of 1,500 bytes";
    struct Case {
        const char* name;
        std::string update_directory_url;
        std::string asset_url;
        // The download error, or nothing when the asset is stored.
        std::optional<std::string> expected_error;
    };
    // The 1,501 bytes are just past the limit, while the endless bodies show that reading stops
    // without waiting for an end. The declared length 10737418240 is 10 GiB, and it leads to the
    // same message as no declared length.
    const std::vector<Case> cases = {
        {"HTTPS asset", https_directory, server.url("/large?size=1500"), std::nullopt},
        {"relative address, so HTTPS as well", https_directory, "../large?size=1500", std::nullopt},
        {"endless device", https_directory, "file:///dev/zero", refused_file},
        {"FIFO", https_directory, files.url_of("fifo"), refused_file},
        {"local file", https_directory, files.url_of("data.bin"), refused_file},
        {"unprotected connection", https_directory, "http://" + server.host_port() + "/large?size=1500",
         "Refusing address with scheme 'http' in a document fetched over HTTPS"},
        {"one byte longer than its size", https_directory, server.url("/large?size=1501"), too_long},
        {"endless body", https_directory, server.url("/endless"), too_long},
        {"endless body declaring a huge length", https_directory, server.url("/endless?declared=10737418240"),
         too_long},
        // Updates served from disk may name local files, but only regular ones of the right size.
        {"local file from a local directory", local_directory, files.url_of("data.bin"), std::nullopt},
        {"endless device from a local directory", local_directory, "file:///dev/zero",
         "Cannot read from file '/dev/zero': Not a regular file"},
        {"FIFO from a local directory", local_directory, files.url_of("fifo"),
         "Cannot read from file '" + (files / "fifo").string() + "': Not a regular file"},
        {"longer file from a local directory", local_directory, files.url_of("long.bin"),
         "Cannot read from file '" + (files / "long.bin").string() + "': File exceeds the size limit of 1,500 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto error = prepare(c.update_directory_url, c.asset_url, ASSET_SIZE);
        if (c.expected_error) {
            // The message quotes the address after resolution, so the expectation asks the same
            // register with the same base.
            const auto url =
                directory->asset_register().resolve_asset_url(c.update_directory_url, HexDigest::parse(data_digest()));
            EXPECT_EQ(error, "Asset '" + data_digest() + "' for file 'data.bin' with URL '" + url.value_or("") +
                                 "' download error: " + *c.expected_error);
            EXPECT_FALSE(asset_stored());
        } else {
            EXPECT_EQ(error, std::nullopt);
            EXPECT_EQ(scratch.read(temp->path_of(data_digest())), server_pattern(ASSET_SIZE));
        }
        // Preparing never touches the installation.
        EXPECT_EQ(app.read("torvix"), "exe");
        EXPECT_EQ(app.read("user-config.json"), "{\"settings\": 1}");
        EXPECT_EQ(app.read("user-variables.json"), "{\"a\": 1}");
        EXPECT_FALSE(app.exists("data.bin"));
    }
}

TEST_F(PrepareUpdateDownloadTest, AnAssetIsStreamedToItsFileWhileItsDigestIsTaken) {
    // Larger than any one piece of the transfer.
    constexpr std::size_t LARGE_SIZE = 3'000'000;
    use_data_size(LARGE_SIZE);
    const std::string https_directory = server.url("/update/directory.json");
    files.write("data.bin", server_pattern(LARGE_SIZE));
    // The same expectations hold for both ways in, the HTTPS transfer and the reading of a local
    // file.
    for (const auto& [directory_url, asset_url] :
         {std::pair{https_directory, server.url("/large?size=3000000")},
          std::pair{files.url_of("directory.json"), files.url_of("data.bin")}}) {
        SCOPED_TRACE(asset_url);
        ASSERT_EQ(prepare(directory_url, asset_url, LARGE_SIZE), std::nullopt);
        // Comparing inside EXPECT_TRUE keeps a failure from printing millions of bytes, which
        // EXPECT_EQ would do.
        EXPECT_TRUE(scratch.read(temp->path_of(data_digest())) == server_pattern(LARGE_SIZE));
        // Nothing half written is left beside the stored files.
        for (const auto& entry : std::filesystem::directory_iterator(temp->path())) {
            EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos) << entry.path();
        }
    }
    // An asset of the right size whose digest is wrong is not stored, not even in part.
    const std::string other_content(LARGE_SIZE, 'x');
    // The length equals the registered size, so the size check passes and the digest alone gives
    // the content away.
    files.write("other.bin", other_content);
    EXPECT_EQ(prepare(files.url_of("directory.json"), files.url_of("other.bin"), LARGE_SIZE),
              "Asset '" + data_digest() + "' for file 'data.bin' integrity failure: Actual '" +
                  sha3_224_hex(other_content) + "'");
    EXPECT_FALSE(asset_stored());
}

TEST_F(PrepareUpdateDownloadTest, AnAssetLargerThanTheFreeSpaceIsRefusedBeforeItsDownload) {
    // The server would send without end, declaring four exbibytes.
    constexpr std::int64_t HUGE_SIZE = std::int64_t{1} << 62;
    // Only the register claims this size, 2 to the power of 62. The manifest's data.bin keeps its
    // 1,500 bytes, and their digest names the asset in the message.
    const auto error =
        prepare(server.url("/update/directory.json"), server.url("/endless?declared=4611686018427387904"), HUGE_SIZE);
    // The number of free bytes depends on the machine, so only the text before and after it is
    // compared.
    EXPECT_THAT(error.value_or(""),
                testing::AllOf(testing::StartsWith("Asset '" + data_digest() +
                                                   "' for file 'data.bin' needs 4,611,686,018,427,387,904 bytes, "
                                                   "but only "),
                               testing::EndsWith(" bytes are free in '" + temp->path().string() + "'")));
    EXPECT_FALSE(asset_stored());
    EXPECT_THAT(printer.text(), testing::Not(testing::HasSubstr("Sending GET request"))) << "nothing was fetched";
}

TEST_F(PrepareUpdateDownloadTest, AStopEndsASlowDownloadAndThePreparationWithinAboutASecond) {
    // 1,100 bytes a second: fast enough for the lowest speed, far too slow for a mebibyte.
    constexpr std::size_t SLOW_SIZE = 1'000'000;
    use_data_size(SLOW_SIZE);
    // Declared before the future and therefore destroyed after it. Should an assertion leave the
    // test early, the future's destructor waits for the task, which reaches this object by
    // reference.
    std::stop_source stop;
    // The preparation gets its own thread and sets members of the fixture there, so this thread
    // leaves those alone until the future is ready.
    auto preparation = std::async(std::launch::async, [&] {
        return prepare(server.url("/update/directory.json"), server.url("/slow?rate=1100&size=1000000"), SLOW_SIZE,
                       stop.get_token());
    });
    // Planning, connecting and the first bytes, well within the deadline of 20 seconds.
    std::this_thread::sleep_for(3s);
    // At most about 3 × 1,100 = 3,300 of the 1,000,000 bytes have come by now, and the whole would
    // take some 900 seconds, so a result at this point means an early failure.
    ASSERT_EQ(preparation.wait_for(0s), std::future_status::timeout) << "the preparation ended by itself";
    const auto stop_time = std::chrono::steady_clock::now();
    stop.request_stop();
    // About 17 of the deadline's 20 seconds are left when the stop is requested. A download that
    // ignored it would run on until then and break the bound of 5 seconds below, which leaves slow
    // machines room beyond the expected second.
    ASSERT_EQ(preparation.wait_for(20s), std::future_status::ready);
    EXPECT_LT(std::chrono::steady_clock::now() - stop_time, 5s);
    const auto url = server.url("/slow?rate=1100&size=1000000");
    EXPECT_EQ(preparation.get(), "Asset '" + data_digest() + "' for file 'data.bin' with URL '" + url +
                                     "' download error: Fetch cancelled");
    EXPECT_FALSE(std::filesystem::exists(temp->path())) << "a stopped preparation leaves no temp directory";
    EXPECT_FALSE(app.exists("data.bin"));
}

}  // namespace
}  // namespace torvix

/*
 * Generates small catalogues on disk and checks them from the outside. One test loads the tease
 * and thumbnail files back through the client's own loaders, recounts pages, bytes, deletions and
 * images, and compares the totals with the summary returned by the generator and with the JSON
 * files beside them. The other generates three catalogues and compares raw file bytes to show that
 * output depends on the seed and not on the folder.
 */
#include "tools/mkcatalogue/catalogue_generator.hpp"

#include <gtest/gtest.h>

#include <set>

#include "client/database/catalogue_test_support.hpp"
#include "client/database/tease_database_loader.hpp"
#include "client/database/tease_property.hpp"
#include "client/database/thumbnail_database.hpp"
#include "common/output/print/capturing_printer.hpp"
#include "common/util/file_io.hpp"
#include "common/util/json_text.hpp"

namespace torvix::mkcatalogue {
namespace {

using torvix::testing::CatalogueFakeProgressDisplay;
using torvix::testing::CatalogueTempDir;

// Leaves dump_text_dir alone, so a test that wants the page texts as files must set it before
// generating. Preset 0 is the fastest xz level, which suits tests that generate several
// catalogues.
CatalogueOptions small_options(const std::filesystem::path& out_dir, std::uint64_t seed) {
    CatalogueOptions options;
    options.seed = seed;
    options.tease_count = 400;
    options.mean_page_words = 6;
    options.max_pages = 40;
    options.xz_preset = 0;
    options.out_dir = out_dir;
    return options;
}

TEST(CatalogueGeneratorTest, LoadersReadBackWhatWasGenerated) {
    CatalogueTempDir dir;
    CapturingPrinter progress;
    CatalogueOptions options = small_options(dir.path() / "out", 11);
    options.dump_text_dir = dir.path() / "text";
    const CatalogueSummary summary = generate_catalogue(options, progress);
    EXPECT_NE(progress.text().find("Teases: 100% (400 of 400)"), std::string::npos);

    CatalogueFakeProgressDisplay display;
    const std::vector<Tease> teases =
        load_teases_from_database_file(options.out_dir / TEASE_FILE_NAME, display, display.whole_slice());
    const ThumbnailDatabase thumbnails =
        load_thumbnail_database(options.out_dir / THUMBNAIL_FILE_NAME, display, display.whole_slice());
    // Load problems are looked for in the text logged to the display, so the log is printed when
    // this fails.
    EXPECT_EQ(display.log.find("Error"), std::string::npos) << display.log;

    ASSERT_EQ(static_cast<std::int64_t>(teases.size()), summary.teases);
    EXPECT_EQ(try_get_oldest_tease_date(teases), summary.oldest);
    EXPECT_EQ(try_get_newest_tease_date(teases), summary.newest);
    EXPECT_EQ(static_cast<std::int64_t>(thumbnails.number_of_thumbnails()), summary.thumbnails);

    std::int64_t pages = 0;
    std::int64_t deleted = 0;
    std::int64_t missing = 0;
    std::int64_t images = 0;
    std::uint64_t text_bytes = 0;
    std::set<TeaseType> types;
    std::set<TotmStatus> totm;
    std::set<std::int64_t> author_ids;
    bool has_non_ascii = false;
    for (const Tease& tease : teases) {
        pages += static_cast<std::int64_t>(tease.list_of_pages().size());
        deleted += tease.is_deleted() ? 1 : 0;
        types.insert(tease.tease_type());
        totm.insert(tease.totm_status());
        author_ids.insert(tease.author().author_id());
        EXPECT_GE(tease.rating(), 0.0);
        EXPECT_LE(tease.rating(), 5.0);
        std::int64_t words = 0;
        std::string dumped;
        for (const TeasePage& page : tease.list_of_pages()) {
            // Counts bytes of text, not characters, and leaves out the newlines that are added
            // only to the dump comparison below.
            text_bytes += page.text().size();
            // The cast matters where char is signed: a UTF-8 byte such as 0xC3 would otherwise be
            // -61 and never reach 0x80.
            has_non_ascii = has_non_ascii || std::any_of(page.text().begin(), page.text().end(),
                                                         [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
            // Estimates words as spaces plus one for each page: "a b c" has two spaces and gives
            // 3, while an empty page still gives 1.
            words += std::count(page.text().begin(), page.text().end(), ' ') + 1;
            dumped += page.text();
            dumped += "\n";
        }
        // The estimate is only a lower bound check: a stated count of 101 needs at least 50 words
        // in the pages.
        EXPECT_GE(words, tease.word_count() / 2);
        // The dump must match byte for byte, with a newline after each page, including the last.
        EXPECT_EQ(try_read_file(*options.dump_text_dir / (std::to_string(tease.tease_id()) + ".txt")), dumped);
        const auto image = thumbnails.try_get_thumbnail_data(tease.thumbnail());
        // A tease without thumbnail data counts as missing. Data counts as an image only if it
        // opens with the JPEG or PNG signature; anything else falls in neither count.
        if (!image) {
            ++missing;
        } else if (image->starts_with("\xFF\xD8\xFF") || image->starts_with("\x89PNG\r\n\x1A\n")) {
            ++images;
        }
    }
    EXPECT_EQ(pages, summary.pages);
    EXPECT_EQ(deleted, summary.deleted);
    EXPECT_EQ(missing, summary.missing_thumbnails);
    // A lower bound, because a thumbnail counted as broken may still open with a valid signature.
    // With 10 thumbnails and 2 broken, at least 8 must be recognised.
    EXPECT_GE(images, summary.thumbnails - summary.broken_thumbnails);
    EXPECT_EQ(text_bytes, summary.page_text_bytes);
    EXPECT_TRUE(has_non_ascii);
    EXPECT_EQ(types.size(), 4u);
    EXPECT_GE(totm.size(), 2u);
    EXPECT_GT(author_ids.size(), 10u);

    const auto manifest = try_parse_json(try_read_file(options.out_dir / MANIFEST_FILE_NAME).value_or(""));
    // Stops the test before the empty optional would be dereferenced.
    ASSERT_TRUE(manifest.has_value());
    EXPECT_EQ((*manifest)["format"], 1);
    EXPECT_EQ((*manifest)["coreFiles"][0], TEASE_FILE_NAME);
    const auto summary_json = try_parse_json(try_read_file(options.out_dir / SUMMARY_FILE_NAME).value_or(""));
    ASSERT_TRUE(summary_json.has_value());
    EXPECT_EQ((*summary_json)["teases"], summary.teases);
    EXPECT_EQ((*summary_json)["oldest"], iso_date_text(summary.oldest));
}

TEST(CatalogueGeneratorTest, SameSeedGivesSameBytes) {
    CatalogueTempDir dir;
    CapturingPrinter progress;
    const auto read_all = [](const std::filesystem::path& out_dir) {
        return std::vector<std::optional<std::string>>{try_read_file(out_dir / TEASE_FILE_NAME),
                                                       try_read_file(out_dir / THUMBNAIL_FILE_NAME)};
    };
    generate_catalogue(small_options(dir.path() / "a", 3), progress);
    generate_catalogue(small_options(dir.path() / "b", 3), progress);
    generate_catalogue(small_options(dir.path() / "c", 4), progress);
    const auto a = read_all(dir.path() / "a");
    // Without this, two catalogues whose files could not be read would compare as equal empty
    // optionals and the test would pass.
    ASSERT_TRUE(a[0].has_value() && a[1].has_value());
    EXPECT_EQ(a, read_all(dir.path() / "b"));
    EXPECT_NE(a[0], read_all(dir.path() / "c")[0]);
}

}  // namespace
}  // namespace torvix::mkcatalogue

#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "common/output/print/printer.hpp"

namespace torvix::mkcatalogue {

struct CatalogueOptions {
    std::uint64_t seed = 1;
    std::int64_t tease_count = 2000;
    // 0: chosen from the number of teases.
    std::int64_t author_count = 0;
    // Mean number of words on one page.
    std::int64_t mean_page_words = 14;
    std::int64_t max_pages = 300;
    int min_thumbnail_side = 24;
    int max_thumbnail_side = 96;
    std::uint32_t threads = 2;
    std::uint32_t xz_preset = 3;
    std::filesystem::path out_dir;
    // When set, every tease's page text is also written there as plain UTF-8 ("<id>.txt").
    std::optional<std::filesystem::path> dump_text_dir;

    // "small": about 2,000 teases, a few MB; "large": 50,000 teases and over 300 MB of page text.
    [[nodiscard]] static std::optional<CatalogueOptions> try_preset(std::string_view name);
};

// What was written, for comparing with what a loader reads back.
struct CatalogueSummary {
    std::int64_t teases = 0;
    std::int64_t authors = 0;
    std::int64_t pages = 0;
    std::int64_t deleted = 0;
    std::int64_t thumbnails = 0;
    std::int64_t missing_thumbnails = 0;
    std::int64_t broken_thumbnails = 0;
    std::chrono::year_month_day oldest{};
    std::chrono::year_month_day newest{};
    std::uint64_t page_text_bytes = 0;
    std::uint64_t tease_json_bytes = 0;
    std::uint64_t tease_file_bytes = 0;
    std::uint64_t thumbnail_file_bytes = 0;
};

inline constexpr const char* TEASE_FILE_NAME = "torvix-teases.dat";
inline constexpr const char* THUMBNAIL_FILE_NAME = "torvix-thumbs.dat";
inline constexpr const char* MANIFEST_FILE_NAME = "torvix-manifest.ver";
inline constexpr const char* SUMMARY_FILE_NAME = "mkcatalogue-summary.json";

// Writes a tease file, a thumbnail file, a local manifest and a summary into the options' output
// directory. The same options give the same bytes. Progress lines go to `progress`.
// Throws std::runtime_error or std::system_error.
CatalogueSummary generate_catalogue(const CatalogueOptions& options, IPrinter& progress);

}  // namespace torvix::mkcatalogue

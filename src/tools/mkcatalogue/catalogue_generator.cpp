/*
 * Builds a catalogue of made-up teases from a seed and writes it as two compressed data files, a
 * manifest and a summary. generate_catalogue makes the authors first, then a loop draws one tease
 * at a time, appending its JSON to one growing string and passing its picture bytes to
 * ThumbnailFileBuilder. Text and structure draw from one shared RandomSource, so adding, removing
 * or reordering a draw changes what comes after it. Totals gather in the summary along the way,
 * and compression starts only once the last tease is done.
 */
#include "tools/mkcatalogue/catalogue_generator.hpp"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <stdexcept>
#include <vector>

#include "build_settings.hpp"
#include "client/database/tease_property.hpp"
#include "common/util/file_io.hpp"
#include "common/util/json_text.hpp"
#include "common/util/number_text.hpp"
#include "tools/mkcatalogue/json_text_writer.hpp"
#include "tools/mkcatalogue/random_source.hpp"
#include "tools/mkcatalogue/sample_text_maker.hpp"
#include "tools/mkcatalogue/thumbnail_image_maker.hpp"
#include "tools/mkcatalogue/xz_compressor.hpp"

namespace torvix::mkcatalogue {

namespace {

using namespace std::chrono;

// An empty name is a valid value here: author 0 has one, and so do about 2% of the others.
struct GeneratedAuthor {
    std::int64_t id;
    std::string name;
    bool has_gone;
};

// The result includes author 0, so a count of 20 gives 19 drawn authors after it. Each id is at
// least 1 above the one before, which keeps the ids unique as JSON keys and in ascending order.
std::vector<GeneratedAuthor> make_authors(RandomSource& random, const SampleTextMaker& text, std::int64_t count) {
    std::vector<GeneratedAuthor> authors;
    // Author 0 stands for teases whose author is not known.
    authors.push_back(GeneratedAuthor{0, "", false});
    std::int64_t id = 0;
    for (std::int64_t i = 1; i < count; ++i) {
        id += random.between(1, 40);
        std::string name;
        if (!random.chance(0.02)) {
            name = text.word(random) + text.word(random);
            // Only an ASCII lower-case letter is raised to a capital. Other first bytes, such as
            // the lead byte of a UTF-8 sequence, stay as they are, since changing one would break
            // the sequence.
            name[0] = static_cast<char>(name[0] >= 'a' && name[0] <= 'z' ? name[0] - 'a' + 'A' : name[0]);
            if (random.chance(0.4)) name += std::to_string(random.below(1000));
        }
        authors.push_back(GeneratedAuthor{id, std::move(name), random.chance(0.05)});
    }
    return authors;
}

// The object is keyed by the id as text. An author who has gone gets true; of the others, those at
// list positions 3, 10, 17 and so on get the text "False", and the rest have no "agn" key.
std::string write_authors_json(const std::vector<GeneratedAuthor>& authors) {
    std::string json = "{";
    for (std::size_t i = 0; i < authors.size(); ++i) {
        if (i > 0) json += ", ";
        append_json_string(json, std::to_string(authors[i].id), false);
        json += ": {\"anm\": ";
        append_json_string(json, authors[i].name, false);
        // Some files spell the flag as text; both forms are valid.
        json += authors[i].has_gone ? ", \"agn\": true}" : (i % 7 == 3 ? ", \"agn\": \"False\"}" : "}");
    }
    json += "}";
    return json;
}

// Joins up to seven ordinary tags and at most one award tag with colons. An empty result tells the
// caller to leave the "tgs" key out.
std::string make_tags(RandomSource& random, const SampleTextMaker& text) {
    std::vector<std::string> tags;
    const auto count = random.below(8);
    // Each tag is drawn on its own, so the same tag can appear twice in one tease.
    for (std::uint64_t i = 0; i < count; ++i) tags.push_back(text.tags()[random.skewed_below(text.tags().size(), 2)]);
    if (random.chance(0.01)) {
        tags.emplace_back("totm");
    } else if (random.chance(0.03)) {
        tags.emplace_back("totm-nominee");
    }
    // A leading colon and the occasional double colon leave empty parts between separators, as in
    // ":a::b", which a reader has to skip. With no tags drawn the result can be ":" alone, which
    // still counts as non-empty.
    std::string joined = random.chance(0.05) ? ":" : "";
    for (std::size_t i = 0; i < tags.size(); ++i) {
        if (i > 0) joined += random.chance(0.03) ? "::" : ":";
        joined += tags[i];
    }
    return joined;
}

// Tease types by their file codes: mostly regular, then EOS, Nyx and audio.
std::int64_t make_type_code(RandomSource& random) {
    // The limits are running totals, so the shares are 60% for code 0, 25% for 2, 10% for 1 and 5%
    // for 3. A changed limit also alters the share of the next band.
    const auto roll = random.below(100);
    if (roll < 60) return 0;
    if (roll < 85) return 2;
    if (roll < 95) return 1;
    return 3;
}

// Collects pictures in memory and packs them into one file. The index holds only sizes, so a
// reader finds a picture by adding up the sizes listed before it; index entries and image bytes
// must therefore stay in the same order.
class ThumbnailFileBuilder {
public:
    // The bytes are stored unchecked, so broken pictures go in the same way as real ones and are
    // counted too. Keys are not compared with earlier ones; the caller keeps them unique by
    // building them from the tease id.
    void add(const std::string& key, const std::string& bytes) {
        if (!first_) index_json_ += ", ";
        first_ = false;
        append_json_string(index_json_, key, false);
        index_json_ += ": " + std::to_string(bytes.size());
        images_ += bytes;
        ++count_;
    }

    [[nodiscard]] std::int64_t count() const { return count_; }

    // The index and the images are compressed as two separate streams, so the index can be
    // unpacked without the images. Nothing is cleared, so the collected data stays in the builder.
    [[nodiscard]] std::string build(std::uint32_t threads, std::uint32_t preset) {
        const std::string index = "{\"fmt\": 2, \"idx\": {" + index_json_ + "}}";
        const std::string packed_index = compress_xz(index, threads, preset);
        const std::string packed_images = compress_xz(images_, threads, preset);
        const auto size = static_cast<std::uint32_t>(packed_index.size());
        // The file starts with the length of the packed index as four bytes, highest byte first,
        // which tells a reader where the images begin. A length of 70000 (0x00011170) is written
        // as 00 01 11 70.
        std::string file{static_cast<char>(size >> 24), static_cast<char>((size >> 16) & 0xFF),
                         static_cast<char>((size >> 8) & 0xFF), static_cast<char>(size & 0xFF)};
        return file + packed_index + packed_images;
    }

private:
    std::string index_json_;
    std::string images_;
    std::int64_t count_ = 0;
    bool first_ = true;
};

// The core file names come from the same constants that generate_catalogue writes to, so the
// manifest and the files on disk cannot drift apart.
void write_manifest(const std::filesystem::path& out_dir, year_month_day date) {
    OrderedJson manifest;
    manifest["format"] = 1;
    manifest["variant"] = "standard";
    manifest["version"] = build_settings::APPLICATION_VERSION;
    manifest["date"] = iso_date_text(date);
    manifest["coreFiles"] = OrderedJson::array({TEASE_FILE_NAME, THUMBNAIL_FILE_NAME});
    manifest["configFiles"] = OrderedJson{{"1", "user-config.json"}, {"2", "user-variables.json"}};
    write_file_atomically(out_dir / MANIFEST_FILE_NAME, to_indented_sorted_json(manifest));
}

void write_summary(const std::filesystem::path& out_dir, const CatalogueSummary& summary) {
    OrderedJson json;
    json["teases"] = summary.teases;
    json["authors"] = summary.authors;
    json["pages"] = summary.pages;
    json["deleted"] = summary.deleted;
    json["thumbnails"] = summary.thumbnails;
    json["missingThumbnails"] = summary.missing_thumbnails;
    json["brokenThumbnails"] = summary.broken_thumbnails;
    json["oldest"] = iso_date_text(summary.oldest);
    json["newest"] = iso_date_text(summary.newest);
    json["pageTextBytes"] = summary.page_text_bytes;
    json["teaseJsonBytes"] = summary.tease_json_bytes;
    json["teaseFileBytes"] = summary.tease_file_bytes;
    json["thumbnailFileBytes"] = summary.thumbnail_file_bytes;
    write_file_atomically(out_dir / SUMMARY_FILE_NAME, to_indented_sorted_json(json));
}

}  // namespace

// "small" is simply the member defaults, so changing a default in CatalogueOptions changes that
// preset too. "large" overrides two values and keeps the other defaults. The output folder is left
// for the caller to set.
std::optional<CatalogueOptions> CatalogueOptions::try_preset(std::string_view name) {
    CatalogueOptions options;
    if (name == "small") return options;
    if (name == "large") {
        options.tease_count = 50000;
        options.mean_page_words = 26;
        return options;
    }
    return std::nullopt;
}

CatalogueSummary generate_catalogue(const CatalogueOptions& options, IPrinter& progress) {
    // These checks run before any folder is made and keep the later random ranges from being
    // empty: a mean of 0 words, for example, would ask for a number between 1 and -1. Zero teases
    // is allowed and gives a catalogue with authors only.
    if (options.tease_count < 0 || options.max_pages < 1 || options.mean_page_words < 1 ||
        options.min_thumbnail_side < 1 || options.max_thumbnail_side < options.min_thumbnail_side) {
        throw std::runtime_error("Invalid catalogue options");
    }
    std::filesystem::create_directories(options.out_dir);
    if (options.dump_text_dir) std::filesystem::create_directories(*options.dump_text_dir);

    RandomSource random(options.seed);
    const SampleTextMaker text;
    // Without a given number there is one author for every 12 teases but at least 20: 2000 teases
    // give 166 authors, and 100 teases give 20. Author 0 is part of that number.
    const std::int64_t author_count =
        options.author_count > 0 ? options.author_count : std::max<std::int64_t>(20, options.tease_count / 12);
    const std::vector<GeneratedAuthor> authors = make_authors(random, text, author_count);

    CatalogueSummary summary;
    summary.authors = static_cast<std::int64_t>(authors.size());
    const sys_days first_day{year{2008} / January / 1};
    const sys_days last_day{year{2024} / December / 31};
    // These stay empty when no tease is made, which is how the code after the loop knows that
    // there is no date to report.
    std::optional<sys_days> oldest;
    std::optional<sys_days> newest;

    // Two objects are left open here, the outer one and "tss"; the "}}" after the loop closes
    // both.
    std::string json = "{\"fmt\": 7, \"ats\": " + write_authors_json(authors) + ", \"tss\": {";
    ThumbnailFileBuilder thumbnails;
    std::string page_text;
    std::string dump;
    std::int64_t tease_id = 0;
    std::int64_t next_report = 0;
    for (std::int64_t n = 0; n < options.tease_count; ++n) {
        // Whole-number arithmetic reports progress in tenths: with 2000 teases a line appears at
        // 0, 200, 400 and so on up to 1800. The 100% line can't come from here, because n stays
        // below the tease count, so it is written after the loop.
        if (n * 10 >= next_report * options.tease_count) {
            progress.writeln("Teases: " + std::to_string(next_report * 10) + "% (" + with_thousands_commas(n) +
                             " of " + with_thousands_commas(options.tease_count) + ")");
            ++next_report;
        }
        // Steps of 1 to 3 leave gaps between ids but keep them rising, so no key repeats in "tss"
        // or in the thumbnail index.
        tease_id += random.between(1, 3);
        // Some teases write their non-ASCII text as \u escapes, as ASCII-only writers do.
        const bool ascii_only = random.chance(0.1);
        if (n > 0) json += ", ";
        append_json_string(json, std::to_string(tease_id), false);
        const GeneratedAuthor& author = authors[random.skewed_below(authors.size(), 3)];
        const std::int64_t type_code = make_type_code(random);
        json += ": {\"aid\": " + std::to_string(author.id) + ", \"typ\": " + std::to_string(type_code);
        json += ", \"ttl\": ";
        append_json_string(json, text.phrase(random, static_cast<int>(random.between(1, 6))), ascii_only);
        if (!random.chance(0.1)) {
            json += ", \"sum\": ";
            append_json_string(json, text.phrase(random, static_cast<int>(random.between(3, 20))), ascii_only);
        }

        // Thumbnails: most are real images, a few are missing from the file or are not images.
        const bool png = random.chance(0.25);
        // The extension follows the same flag that picks the encoder below, so a real picture's
        // format matches its key.
        const std::string key =
            "https://thumbs.example.org/thumbs/" + std::to_string(tease_id) + (png ? ".png" : ".jpg");
        // Forked for every tease, even one that gets no picture. Size and pixel draws then use up
        // this source and not the main one, so they don't shift the draws for the text that
        // follows.
        RandomSource image_random = random.fork();
        // Out of 1000 rolls, 15 leave the picture out, 10 store junk bytes and 975 store a real
        // image. The tease carries its "thm" key in all three cases, so a key with no entry in the
        // thumbnail file is expected.
        const auto roll = random.below(1000);
        if (roll < 15) {
            ++summary.missing_thumbnails;
        } else if (roll < 25) {
            std::string junk(static_cast<std::size_t>(image_random.between(20, 200)), '\0');
            for (char& c : junk) c = static_cast<char>(image_random.below(256));
            thumbnails.add(key, junk);
            ++summary.broken_thumbnails;
        } else {
            const int width = static_cast<int>(image_random.between(options.min_thumbnail_side, options.max_thumbnail_side));
            const int height = static_cast<int>(image_random.between(options.min_thumbnail_side, options.max_thumbnail_side));
            thumbnails.add(key, png ? ThumbnailImageMaker::make_png(image_random, width, height)
                                    : ThumbnailImageMaker::make_jpeg(image_random, width, height));
        }
        json += ", \"thm\": ";
        append_json_string(json, key, false);

        const std::string tags = make_tags(random, text);
        if (!tags.empty()) {
            json += ", \"tgs\": ";
            append_json_string(json, tags, false);
        }
        // The 1 added to the difference makes the last day reachable: the two days are 6209 days
        // apart, so the offset is drawn from 6210 values, 0 to 6209.
        const sys_days date = first_day + days{random.below(static_cast<std::uint64_t>((last_day - first_day).count() + 1))};
        oldest = oldest ? std::min(*oldest, date) : date;
        newest = newest ? std::max(*newest, date) : date;
        json += ", \"dat\": \"" + iso_date_text(year_month_day{date}) + "\"";
        if (!random.chance(0.05)) {
            // Gives ratings from 0.00 to 5.00 in steps of 0.01. About 5% of teases get no "rvl"
            // key at all.
            const double rating = static_cast<double>(random.below(501)) / 100.0;
            json += ", \"rvl\": " + float_text(rating);
        }

        // The draw starts at 0, so adding 1 gives every tease at least one page and at most
        // max_pages.
        const std::int64_t page_count = 1 + static_cast<std::int64_t>(random.skewed_below(options.max_pages, 5));
        std::int64_t words = 0;
        std::int64_t images = 0;
        std::int64_t audio = 0;
        // Code 3 always has audio and code 2 has it half the time. The chance is drawn only for
        // code 2, so the type also affects how many draws a tease uses.
        const bool has_audio = type_code == 3 || (type_code == 2 && random.chance(0.5));
        json += ", \"pgs\": [";
        dump.clear();
        for (std::int64_t p = 0; p < page_count; ++p) {
            if (p > 0) json += ", ";
            json += "{\"ref\": ";
            append_json_string(json, p == 0 ? std::string{"start"} : "page-" + std::to_string(p), false);
            page_text.clear();
            // The range is centred on the mean: for 14 words it runs from 1 to 27, whose midpoint
            // is 14.
            words += text.append_text(random, random.between(1, 2 * options.mean_page_words - 1), page_text);
            json += ", \"txt\": ";
            append_json_string(json, page_text, ascii_only);
            json += "}";
            // Counts the plain UTF-8 bytes before JSON escaping, so the figure does not depend on
            // ascii_only.
            summary.page_text_bytes += page_text.size();
            if (options.dump_text_dir) {
                dump += page_text;
                dump += '\n';
            }
            if (random.chance(0.7)) ++images;
            if (has_audio && random.chance(0.4)) ++audio;
        }
        json += "]";
        summary.pages += page_count;
        // The second number is the first less a fifth, rounded down: 12 images give 12 and 10,
        // while 4 give 4 and 4. The audio pair does the same with a third, so 7 gives 7 and 5.
        json += ", \"imr\": " + std::to_string(images) + ", \"imu\": " + std::to_string(images - images / 5);
        if (has_audio) json += ", \"aur\": " + std::to_string(audio) + ", \"auu\": " + std::to_string(audio - audio / 3);
        json += ", \"wds\": " + std::to_string(words);
        // About 3% of teases are deleted, a fifth of them marked with the text "TRUE" instead of a
        // boolean. Of the rest, about 30% say false outright and the others leave the key out, so
        // a reader must take a missing key as not deleted.
        if (random.chance(0.03)) {
            json += random.chance(0.2) ? ", \"del\": \"TRUE\"" : ", \"del\": true";
            ++summary.deleted;
        } else if (random.chance(0.3)) {
            json += ", \"del\": false";
        }
        json += "}";
        if (options.dump_text_dir) {
            // Binary mode keeps line ends as single '\n' bytes on Windows too. Dumping makes no
            // random draws, so the catalogue is the same with or without it.
            std::ofstream out(*options.dump_text_dir / (std::to_string(tease_id) + ".txt"), std::ios::binary);
            out.write(dump.data(), static_cast<std::streamsize>(dump.size()));
            if (!out) throw std::runtime_error("Cannot write page text dump");
        }
    }
    json += "}}";
    progress.writeln("Teases: 100% (" + with_thousands_commas(options.tease_count) + " of " +
                     with_thousands_commas(options.tease_count) + ")");
    summary.teases = options.tease_count;
    // Includes the broken pictures, so this number and missing_thumbnails add up to the number of
    // teases.
    summary.thumbnails = thumbnails.count();
    summary.tease_json_bytes = json.size();
    if (oldest) summary.oldest = year_month_day{*oldest};
    if (newest) summary.newest = year_month_day{*newest};

    progress.writeln("Compressing " + unit_size(json.size()).text() + " of tease data");
    const std::string tease_file = compress_xz(json, options.threads, options.xz_preset);
    // Swapping with an empty string gives the memory back, which clear() would not promise. The
    // text can be hundreds of megabytes and is no longer needed while the thumbnails are
    // compressed; its size has to be read before this point.
    std::string{}.swap(json);
    write_file_atomically(options.out_dir / TEASE_FILE_NAME, tease_file);
    summary.tease_file_bytes = tease_file.size();

    progress.writeln("Compressing " + with_thousands_commas(summary.thumbnails) + " thumbnails");
    const std::string thumbnail_file = thumbnails.build(options.threads, options.xz_preset);
    write_file_atomically(options.out_dir / THUMBNAIL_FILE_NAME, thumbnail_file);
    summary.thumbnail_file_bytes = thumbnail_file.size();

    // Written after both data files, so a failure before this point leaves no new manifest naming
    // files that were not finished. With no teases there is no newest date, and a fixed one is
    // used.
    write_manifest(options.out_dir, newest ? year_month_day{*newest} : year_month_day{year{2024} / 1 / 1});
    write_summary(options.out_dir, summary);
    return summary;
}

}  // namespace torvix::mkcatalogue

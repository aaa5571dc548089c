// The tease database loader on a file made from the input: the input is the JSON document,
// packed as xz here, or (when it starts like an xz stream or with an LZMA-alone header of any
// properties the decoder takes) the packed file itself. The file
// is loaded once as it unpacks and once whole; both loads must agree, and a failed load must
// name its problem in one of the loader's own forms.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "client/database/tease_database_loader.hpp"
#include "client/database/unpack_plan.hpp"
#include "support/fuzz_check.hpp"
#include "support/fuzz_progress_display.hpp"
#include "support/fuzz_scratch_directory.hpp"
#include "support/fuzz_xz.hpp"

namespace torvix::fuzz {
namespace {

// What a load gave, in a form that two loads can be compared by.
struct LoadOutcome {
    std::vector<std::string> error_lines;
    std::string teases;
};

std::string describe(const std::vector<Tease>& teases) {
    std::string text;
    for (const Tease& tease : teases) {
        text += std::to_string(tease.tease_id()) + "/" + std::to_string(tease.author().author_id()) + "/" +
                tease.author().name() + "/" + tease.title() + "/" + tease.summary() + "/" + tease.thumbnail() + "/" +
                std::to_string(static_cast<int>(tease.tease_type())) + "/" + std::to_string(tease.rating()) + "/" +
                std::to_string(tease.list_of_tags().size()) + "/" + std::to_string(tease.word_count()) + "/" +
                std::to_string(tease.count_of_images()) + "/" + std::to_string(tease.is_deleted()) + "\n";
        for (const TeasePage& page : tease.list_of_pages()) {
            text += page.page_ref();
            text += ":";
            text += page.text();
            text += "\n";
        }
    }
    return text;
}

LoadOutcome load(const std::filesystem::path& file, bool overlap_unpacking) {
    FuzzProgressDisplay display;
    TeaseLoadOptions options;
    options.overlap_unpacking = overlap_unpacking;
    const std::vector<Tease> teases = load_teases_from_database_file(file, display, display.whole_slice(), options);
    // The date range walks every record, as start-up's summary line does.
    const auto oldest = try_get_oldest_tease_date(teases);
    const auto newest = try_get_newest_tease_date(teases);
    require(oldest.has_value() == !teases.empty() && newest.has_value() == !teases.empty(),
            "a date range exactly when there are teases");
    if (oldest) require(*oldest <= *newest, "the oldest date is not after the newest");
    return LoadOutcome{display.error_lines(), describe(teases)};
}

// The beginnings of every message the loader may report.
constexpr std::array<std::string_view, 19> MESSAGE_FORMS{
    "File access error: ",
    "Unpack failed: ",
    "JSON decode error: ",
    "Database root is not a dictionary",
    "Database format key 'fmt' missing",
    "Database format key value 'fmt' is not an integer",
    "Database has format '",
    "Database authors key 'ats' missing",
    "Database authors key value 'ats' is not a dictionary",
    "Database teases key 'tss' missing",
    "Database teases key value 'tss' is not a dictionary",
    "Invalid authorId value '",
    "Invalid teaseId value '",
    "Out of range authorId '",
    "Out of range teaseId '",
    "Database author object @",
    "Database tease object #",
    "Author load error: ",
    "Tease load error: ",
};

// JSON text never starts like this: its second to fifth bytes would have to read as a
// dictionary size of 2^n or 2^n + 2^(n-1).
bool looks_packed(std::string_view input) {
    return starts_with_xz_magic(input) || starts_with_lzma_alone_header(input);
}

}  // namespace
}  // namespace torvix::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace torvix::fuzz;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const FuzzScratchDirectory directory;
    const auto file = directory.write("torvix-teases.dat", looks_packed(input) ? std::string(input) : xz_packed(input));

    const LoadOutcome streamed = load(file, true);
    const LoadOutcome whole = load(file, false);
    require(streamed.error_lines == whole.error_lines, "both loads report the same problems");
    require(streamed.teases == whole.teases, "both loads give the same teases");
    for (const std::string& line : whole.error_lines) {
        if (!starts_with_any(line, MESSAGE_FORMS)) fail("error line in none of the loader's forms: " + line);
    }
    return 0;
}

// The thumbnail loader on a file made from the input: the index JSON, a NUL byte and the image
// bytes, each packed as xz behind the 4-byte size of the packed index. An input that starts
// with a NUL byte (as the size of any real index does) is taken as the file itself. Every image
// looked up must lie inside the image block, and a failed load must name its problem in one
// of the loader's own forms.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "client/database/thumbnail_database.hpp"
#include "support/fuzz_check.hpp"
#include "support/fuzz_progress_display.hpp"
#include "support/fuzz_scratch_directory.hpp"
#include "support/fuzz_xz.hpp"

namespace torvix::fuzz {
namespace {

std::string thumbnail_file(std::string_view input) {
    if (input.starts_with('\0')) return std::string(input);
    const std::size_t split = input.find('\0');
    const std::string packed_index = xz_packed(input.substr(0, split));
    const std::string packed_images = xz_packed(split == std::string_view::npos ? "" : input.substr(split + 1));
    const std::size_t size = packed_index.size();
    std::string file{static_cast<char>((size >> 24) & 0xFF), static_cast<char>((size >> 16) & 0xFF),
                     static_cast<char>((size >> 8) & 0xFF), static_cast<char>(size & 0xFF)};
    return file + packed_index + packed_images;
}

constexpr std::array<std::string_view, 10> MESSAGE_FORMS{
    "File access error: ",
    "Unpack failed: ",
    "JSON decode error: ",
    "Database root is not a dictionary",
    "Database format key 'fmt' missing",
    "Database format key value 'fmt' is not an integer",
    "Database has format '",
    "Database index key 'idx' missing",
    "Database index key value 'idx' is not a dictionary",
    "Database thumbnail ",
};

// The keys of the seeds, and a few that no seed holds.
constexpr std::array<std::string_view, 7> LOOKED_UP_KEYS{"a", "b", "c", "d", "", "https://x/1.jpg", "ab"};

}  // namespace
}  // namespace torvix::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace torvix::fuzz;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const FuzzScratchDirectory directory;
    const auto file = directory.write("torvix-thumbs.dat", thumbnail_file(input));

    FuzzProgressDisplay display;
    const torvix::ThumbnailDatabase database = torvix::load_thumbnail_database(file, display, display.whole_slice());
    for (const std::string& line : display.error_lines()) {
        if (!starts_with_any(line, MESSAGE_FORMS)) fail("error line in none of the loader's forms: " + line);
    }
    if (!display.error_lines().empty()) require(database.number_of_thumbnails() == 0, "a failed load is empty");
    unsigned checksum = 0;
    for (const std::string_view key : LOOKED_UP_KEYS) {
        const auto image = database.try_get_thumbnail_data(key);
        if (!image) continue;
        // Reading every byte lets the address sanitizer check that the cut lies in the block.
        for (const char byte : *image) checksum += static_cast<unsigned char>(byte);
    }
    volatile unsigned sink = checksum;
    static_cast<void>(sink);
    return 0;
}

// The input as a catalogue snapshot file, read as every warm start reads the one in the cache
// folder. With the first byte odd, the input instead damages a valid snapshot of a small
// catalogue: the second byte cuts it short (0 keeps it whole, n keeps n/256 of it) and each
// following five bytes flip the bits of one byte (a four-byte offset, then the bits). Whatever
// the reader accepts is searched and written in every format.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "client/database/catalogue_snapshot_file.hpp"
#include "client/query/postfix_query_executor.hpp"
#include "common/util/torvix_error.hpp"
#include "support/fuzz_catalogue.hpp"
#include "support/fuzz_check.hpp"
#include "support/fuzz_scratch_directory.hpp"
#include "tools/cli/query_check.hpp"

namespace torvix::fuzz {
namespace {

constexpr std::size_t PATCH_SIZE = 5;

std::string read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A snapshot as the writer makes it, of the fixture catalogue with a warning and an error line.
const std::string& valid_snapshot() {
    static const std::string bytes = [] {
        const FuzzScratchDirectory directory;
        const std::filesystem::path path = directory.path() / "teases.snapshot";
        CatalogueSnapshotContent content;
        content.source = FileIdentity{"/data/torvix-teases.dat", FileStamp{1234, 1'700'000'000'000'000'000}, 42};
        content.list_of_lines = {{LoggedLine::Level::WARNING, "Warning: a tease without pages"},
                                 {LoggedLine::Level::ERROR, "Error: a tease without an id"}};
        write_catalogue_snapshot(path, content, make_catalogue());
        return read_file(path);
    }();
    return bytes;
}

std::string damaged_snapshot(const std::uint8_t* data, std::size_t size) {
    std::string bytes = valid_snapshot();
    if (size >= 2 && data[1] != 0) bytes.resize(bytes.size() * data[1] / 256);
    if (bytes.empty()) return bytes;
    for (std::size_t at = 2; at + PATCH_SIZE <= size; at += PATCH_SIZE) {
        std::uint32_t offset = 0;
        std::memcpy(&offset, data + at, sizeof offset);
        bytes[offset % bytes.size()] ^= static_cast<char>(data[at + 4]);
    }
    return bytes;
}

void search_and_write(const std::vector<Tease>& teases) {
    static const FileUserVariables variables = make_variables();
    for (const char* query : {"title contains dungeon or text matches 'e.d'", "not text contains zzz and rating >= 0"}) {
        const cli::QueryCheck check = cli::check_query(query, variables);
        require(check.postfix_query.has_value(), "the fixed queries are valid");
        try {
            const PostfixQueryResult result =
                PostfixQueryExecutor(nullptr, 1).execute(teases, check.postfix_query->query_chain, 100000);
            for (const TeaseMatch& match : result.list_of_tease_matches) check_page_matches(match);
            write_matches_in_every_format(result.list_of_tease_matches);
        } catch (const TorvixError&) {
            // A search that could not be completed is reported as such.
        }
    }
}

}  // namespace
}  // namespace torvix::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace torvix;
    using namespace torvix::fuzz;
    const bool damage_valid = size >= 1 && (data[0] & 1) != 0;
    const std::string bytes = damage_valid ? damaged_snapshot(data, size)
                                           : std::string(reinterpret_cast<const char*>(data), size);
    const FuzzScratchDirectory directory;
    const std::filesystem::path path = directory.write("teases.snapshot", bytes);
    std::vector<Tease> teases;
    try {
        CatalogueSnapshotReader reader(path);
        teases = reader.read_teases([](int percentage) {
            require(percentage >= 0 && percentage <= 100, "progress is a percentage");
        });
    } catch (const CatalogueSnapshotError& error) {
        require(std::strlen(error.what()) > 0, "a refused snapshot says why");
        return 0;
    }
    if (damage_valid && bytes == valid_snapshot()) {
        require(teases.size() == make_catalogue().size(), "an undamaged snapshot gives back every tease");
    }
    search_and_write(teases);
    return 0;
}

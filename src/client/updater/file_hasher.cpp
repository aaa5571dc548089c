/*
 * Feeds a file block by block into a SHA3-224 hasher and turns failures to open or read into
 * exceptions that name the file.
 */
#include "client/updater/file_hasher.hpp"

#include <string>
#include <vector>

#include "client/updater/sha3_224_hasher.hpp"
#include "common/system/native_file.hpp"
#include "common/util/quote.hpp"

namespace torvix {
namespace {

// The not-found type derives from HashError, so a caller that tells them apart must catch it
// first.
[[noreturn]] void fail(const std::filesystem::path& path, const std::error_code& error) {
    if (error == std::errc::no_such_file_or_directory) {
        throw HashFileNotFoundError("File " + in_quotes(path.string()) + " not found");
    }
    throw HashError("Error hashing " + in_quotes(path.string()) + ": " + error.message());
}

}  // namespace

HexDigest LocalFileHasher::hash_file(const std::filesystem::path& path) const {
    std::error_code error;
    std::optional<NativeFile> file = NativeFile::open(path, FileOpening::READ, error);
    if (!file) fail(path, error);
    Sha3_224Hasher hasher;
    std::vector<char> block(BLOCK_SIZE);
    while (true) {
        const std::optional<std::size_t> count = file->read(block.data(), block.size(), error);
        if (!count) fail(path, error);
        // Zero bytes mark the end of the file; an empty file stops here at once and gets the
        // digest of no data.
        if (*count == 0) break;
        hasher.update(std::string_view(block.data(), *count));
    }
    return hasher.finish();
}

}  // namespace torvix

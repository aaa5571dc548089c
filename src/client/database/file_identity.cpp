/*
 * Describes a file by its size and time alone, or by these together with its absolute path and a
 * hash of its content. The full identity builds on the stamp: it is taken first, and the bytes
 * then read are counted against it. Failures come back as an empty optional with the reason in
 * error.
 */
#include "client/database/file_identity.hpp"

#include <xxhash.h>

#include <memory>
#include <vector>

#include "common/system/file_system.hpp"
#include "common/util/regular_file_reader.hpp"

namespace torvix {

namespace {

// Reading in pieces of 1 MiB (1 << 20 = 1048576 bytes) keeps memory use the same for a file of any
// size.
constexpr std::size_t HASH_CHUNK_SIZE = std::size_t{1} << 20;

struct HashStateDeleter {
    void operator()(XXH3_state_t* state) const { XXH3_freeState(state); }
};

}  // namespace

std::optional<FileStamp> try_stamp_file(const std::filesystem::path& path, std::string& error) {
    std::error_code system_error;
    const std::optional<FileStatus> status = file_status(path, true, system_error);
    if (!status) {
        error = system_error.message();
        return std::nullopt;
    }
    if (status->kind != FileKind::REGULAR) {
        error = "not a regular file";
        return std::nullopt;
    }
    return FileStamp{status->size, status->modification_time_ns};
}

std::optional<FileIdentity> try_identify_file(const std::filesystem::path& path, std::string& error) {
    std::error_code path_error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, path_error);
    if (path_error) {
        error = path_error.message();
        return std::nullopt;
    }
    const std::optional<FileStamp> stamp = try_stamp_file(absolute, error);
    if (!stamp) return std::nullopt;
    std::optional<RegularFileReader> reader = RegularFileReader::try_open(absolute, error);
    if (!reader) return std::nullopt;

    const std::unique_ptr<XXH3_state_t, HashStateDeleter> state(XXH3_createState());
    // Creating the state allocates memory and can give null.
    if (!state || XXH3_64bits_reset(state.get()) != XXH_OK) {
        error = "hash state unavailable";
        return std::nullopt;
    }
    std::vector<char> chunk(HASH_CHUNK_SIZE);
    std::uint64_t total = 0;
    while (true) {
        const std::optional<std::size_t> count = reader->try_read(chunk.data(), chunk.size(), error);
        if (!count) return std::nullopt;
        if (*count == 0) break;
        XXH3_64bits_update(state.get(), chunk.data(), *count);
        total += *count;
    }
    // With a stamp of 10 bytes and 5 more appended before the end is reached, 15 are read and the
    // identity is refused, since stamp and hash would describe different contents.
    if (total != stamp->size) {
        error = "the file changed while it was read";
        return std::nullopt;
    }
    return FileIdentity{absolute.string(), *stamp, XXH3_64bits_digest(state.get())};
}

}  // namespace torvix

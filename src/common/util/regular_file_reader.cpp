/*
 * Opens a file only if it is a regular one within a size bound, then hands out its bytes piece by
 * piece. The bound is checked against the status at opening and against the running total after
 * each read.
 */
#include "common/util/regular_file_reader.hpp"

#include <cerrno>
#include <cstring>
#include <utility>

namespace torvix {

namespace {

constexpr const char* NOT_A_REGULAR_FILE = "Not a regular file";

}  // namespace

std::optional<RegularFileReader> RegularFileReader::try_open(const std::filesystem::path& path, std::string& error,
                                                             std::uint64_t max_size) {
    std::error_code system_error;
    // Never blocks, so that opening a FIFO without a writer returns at once instead of waiting.
    std::optional<NativeFile> file = NativeFile::open(path, FileOpening::READ, system_error);
    std::optional<FileStatus> status;
    if (file) status = file->status(system_error);
    // Covers a failed open as well as a failed status query, since status is empty after both.
    if (!status) {
        error = system_error.message();
        return std::nullopt;
    }
    if (status->kind != FileKind::REGULAR) {
        error = status->kind == FileKind::DIRECTORY ? std::strerror(EISDIR) : NOT_A_REGULAR_FILE;
        return std::nullopt;
    }
    if (status->size > max_size) {
        error = std::strerror(EFBIG);
        return std::nullopt;
    }
    return RegularFileReader(std::move(*file), status->size, max_size);
}

std::optional<std::size_t> RegularFileReader::try_read(char* data, std::size_t count, std::string& error) {
    std::error_code system_error;
    const std::optional<std::size_t> got = file_.read(data, count, system_error);
    if (!got) {
        error = system_error.message();
        return std::nullopt;
    }
    // Counted after the read, so data may already be filled when nothing is returned: with a bound
    // of 10, two reads of 6 bytes fail at the second.
    total_read_ += *got;
    // The file grew past the bound while it was read.
    if (total_read_ > max_size_) {
        error = std::strerror(EFBIG);
        return std::nullopt;
    }
    return got;
}

}  // namespace torvix

/*
 * Creates and writes a uniquely named file that is removed again unless try_close_and_keep
 * succeeds. `is_kept_` records whether this object still owes that removal: it turns true once the
 * file is kept, discarded or moved to another object. The destructor, move assignment and a failed
 * close all go through discard(), which may therefore run more than once.
 */
#include "common/system/temporary_file.hpp"

#include <utility>

namespace torvix {

std::optional<TemporaryFile> TemporaryFile::try_create(const std::filesystem::path& directory, std::string_view prefix,
                                                       std::string_view suffix, std::string& reason) {
    std::error_code error;
    std::filesystem::path created;
    std::optional<NativeFile> file = NativeFile::create_unique(directory / prefix, suffix, created, error);
    if (!file) {
        reason = error.message();
        return std::nullopt;
    }
    return TemporaryFile(std::move(*file), std::move(created));
}

// Marking the source as kept stops its destructor from removing the file that now belongs to this
// object.
TemporaryFile::TemporaryFile(TemporaryFile&& other) noexcept
    : file_(std::move(other.file_)), path_(std::move(other.path_)), is_kept_(std::exchange(other.is_kept_, true)) {}

TemporaryFile& TemporaryFile::operator=(TemporaryFile&& other) noexcept {
    if (this != &other) {
        // The file held so far must be dealt with before its path is overwritten.
        discard();
        file_ = std::move(other.file_);
        path_ = std::move(other.path_);
        is_kept_ = std::exchange(other.is_kept_, true);
    }
    return *this;
}

TemporaryFile::~TemporaryFile() { discard(); }

bool TemporaryFile::try_write(std::string_view bytes, std::string& reason) {
    if (!file_.is_open()) {
        reason = "the file is closed";
        return false;
    }
    std::error_code error;
    if (file_.write_all(bytes, error)) return true;
    reason = error.message();
    return false;
}

bool TemporaryFile::try_close_and_keep(std::string& reason) {
    if (!file_.is_open()) {
        reason = "the file is closed";
        return false;
    }
    std::error_code error;
    if (!file_.close(error)) {
        reason = error.message();
        discard();
        return false;
    }
    is_kept_ = true;
    return true;
}

void TemporaryFile::discard() noexcept {
    // The handle is given up before the removal, because Windows can refuse to delete a file that
    // is still open.
    file_ = NativeFile();
    if (!is_kept_ && !path_.empty()) {
        // A failed removal is ignored, since this runs in the destructor and must not throw.
        std::error_code ignored;
        std::filesystem::remove(path_, ignored);
    }
    is_kept_ = true;
}

}  // namespace torvix

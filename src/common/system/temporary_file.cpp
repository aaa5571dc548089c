#include "common/system/temporary_file.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>
#include <utility>

namespace torvix {

namespace {

std::string reason_of(int error_number) { return std::generic_category().message(error_number); }

}  // namespace

std::optional<TemporaryFile> TemporaryFile::try_create(const std::filesystem::path& directory, std::string_view prefix,
                                                       std::string_view suffix, std::string& reason) {
    std::string name = (directory / prefix).string();
    name += "XXXXXX";
    name += suffix;
    // O_EXCL (implied) refuses an existing name, link or not; the mode is the user's alone.
    const int descriptor = mkostemps(name.data(), static_cast<int>(suffix.size()), O_CLOEXEC);
    if (descriptor < 0) {
        reason = reason_of(errno);
        return std::nullopt;
    }
    return TemporaryFile(descriptor, std::filesystem::path(name));
}

TemporaryFile::TemporaryFile(TemporaryFile&& other) noexcept
    : descriptor_(std::exchange(other.descriptor_, -1)),
      path_(std::move(other.path_)),
      is_kept_(std::exchange(other.is_kept_, true)) {}

TemporaryFile& TemporaryFile::operator=(TemporaryFile&& other) noexcept {
    if (this != &other) {
        discard();
        descriptor_ = std::exchange(other.descriptor_, -1);
        path_ = std::move(other.path_);
        is_kept_ = std::exchange(other.is_kept_, true);
    }
    return *this;
}

TemporaryFile::~TemporaryFile() { discard(); }

bool TemporaryFile::try_write(std::string_view bytes, std::string& reason) {
    if (descriptor_ < 0) {
        reason = "the file is closed";
        return false;
    }
    while (!bytes.empty()) {
        const ssize_t written = ::write(descriptor_, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            reason = reason_of(errno);
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

bool TemporaryFile::try_close_and_keep(std::string& reason) {
    if (descriptor_ < 0) {
        reason = "the file is closed";
        return false;
    }
    const int descriptor = std::exchange(descriptor_, -1);
    // Write errors of network and full file systems may first show at close.
    if (::close(descriptor) != 0) {
        reason = reason_of(errno);
        discard();
        return false;
    }
    is_kept_ = true;
    return true;
}

void TemporaryFile::discard() noexcept {
    if (descriptor_ >= 0) ::close(std::exchange(descriptor_, -1));
    if (!is_kept_ && !path_.empty()) {
        std::error_code ignored;
        std::filesystem::remove(path_, ignored);
    }
    is_kept_ = true;
}

}  // namespace torvix

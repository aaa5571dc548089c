#include "client/updater/file_hasher.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "client/updater/sha3_224_hasher.hpp"
#include "common/util/quote.hpp"

namespace torvix {
namespace {

// Closes the descriptor when the hash ends, however it ends.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    [[nodiscard]] int get() const { return fd_; }

private:
    int fd_;
};

[[noreturn]] void fail(const std::filesystem::path& path, int error_number) {
    if (error_number == ENOENT) throw HashFileNotFoundError("File " + in_quotes(path.string()) + " not found");
    throw HashError("Error hashing " + in_quotes(path.string()) + ": " + std::strerror(error_number));
}

}  // namespace

HexDigest LocalFileHasher::hash_file(const std::filesystem::path& path) const {
    const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (file.get() < 0) fail(path, errno);
    Sha3_224Hasher hasher;
    std::vector<char> block(BLOCK_SIZE);
    while (true) {
        const ssize_t count = ::read(file.get(), block.data(), block.size());
        if (count < 0) {
            if (errno == EINTR) continue;
            fail(path, errno);
        }
        if (count == 0) break;
        hasher.update(std::string_view(block.data(), static_cast<std::size_t>(count)));
    }
    return hasher.finish();
}

}  // namespace torvix

#include "client/database/whole_file_reader.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace torvix {

namespace {

struct CloseFile {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

std::optional<PaddedBuffer> try_read_whole_file(const std::filesystem::path& path, std::string& error) {
    std::error_code status_error;
    if (std::filesystem::is_directory(path, status_error)) {
        error = std::strerror(EISDIR);
        return std::nullopt;
    }
    const std::unique_ptr<std::FILE, CloseFile> file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        error = std::strerror(errno);
        return std::nullopt;
    }
    const auto size = std::filesystem::file_size(path, status_error);
    // Room for one byte more than measured, so that reaching the end needs no second buffer.
    PaddedBuffer content(status_error ? 65536 : static_cast<std::size_t>(size) + 1);
    std::size_t filled = 0;
    // The file may have changed size since it was measured: read whatever else there is.
    while (!std::ferror(file.get()) && !std::feof(file.get())) {
        if (filled == content.capacity()) content.reserve(content.capacity() * 2);
        filled += std::fread(content.data() + filled, 1, content.capacity() - filled, file.get());
    }
    if (std::ferror(file.get())) {
        error = std::strerror(errno != 0 ? errno : EIO);
        return std::nullopt;
    }
    content.set_size(filled);
    return content;
}

}  // namespace torvix

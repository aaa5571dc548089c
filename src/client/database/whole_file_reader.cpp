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

std::optional<std::string> try_read_whole_file(const std::filesystem::path& path, std::string& error) {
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
    std::string content;
    const auto size = std::filesystem::file_size(path, status_error);
    if (!status_error) content.resize(size);
    std::size_t filled = std::fread(content.data(), 1, content.size(), file.get());
    // The file may have changed size since it was measured: read whatever else there is.
    char chunk[65536];
    while (!std::ferror(file.get()) && !std::feof(file.get())) {
        const std::size_t count = std::fread(chunk, 1, sizeof chunk, file.get());
        content.resize(filled);
        content.append(chunk, count);
        filled += count;
    }
    if (std::ferror(file.get())) {
        error = std::strerror(errno != 0 ? errno : EIO);
        return std::nullopt;
    }
    content.resize(filled);
    return content;
}

}  // namespace torvix

#include "common/internet/file_path_scraper.hpp"

#include <filesystem>
#include <system_error>

#include "common/util/hex.hpp"
#include "common/util/number_text.hpp"
#include "common/util/quote.hpp"
#include "common/util/regular_file_reader.hpp"

namespace torvix {
namespace {

constexpr std::size_t READ_BLOCK_SIZE = std::size_t{1} << 20;
constexpr const char* NOT_A_REGULAR_FILE = "Not a regular file";

std::string percent_decoded(std::string_view text) {
    std::string decoded;
    decoded.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size()) {
            const int high = hex_digit_value(text[i + 1]);
            const int low = hex_digit_value(text[i + 2]);
            if (high >= 0 && low >= 0) {
                decoded += static_cast<char>(high * 16 + low);
                i += 2;
                continue;
            }
        }
        decoded += text[i];
    }
    return decoded;
}

bool is_drive_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

std::string windows_path_of(std::string_view url_path) {
    std::string path(url_path);
    // "/C:/dir" and the old form "/C|/dir" name drive C.
    if (path.size() >= 3 && path[0] == '/' && is_drive_letter(path[1]) && (path[2] == ':' || path[2] == '|')) {
        path.erase(0, 1);
        path[1] = ':';
    }
    for (char& c : path) {
        if (c == '/') c = '\\';
    }
    return percent_decoded(path);
}

// Reads a whole regular file of at most `max_size` bytes. Anything else (a directory, a FIFO,
// a device such as /dev/zero) is refused before a byte is read, so a read neither blocks nor
// runs without end.
std::optional<std::string> try_read_regular_file(const std::filesystem::path& path, std::uint64_t max_size,
                                                 std::string& detail) {
    // A device is not even opened, since opening one can have effects of its own; the reader
    // checks again what it has opened.
    std::error_code status_error;
    const auto status = std::filesystem::status(path, status_error);
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status) &&
        !std::filesystem::is_directory(status)) {
        detail = NOT_A_REGULAR_FILE;
        return std::nullopt;
    }
    auto reader = RegularFileReader::try_open(path, detail);
    if (!reader) return std::nullopt;
    if (reader->size() > max_size) {
        detail = size_limit_message("File", max_size);
        return std::nullopt;
    }
    std::string content;
    content.reserve(static_cast<std::size_t>(reader->size()));
    std::string block(READ_BLOCK_SIZE, '\0');
    while (true) {
        const auto got = reader->try_read(block.data(), block.size(), detail);
        if (!got) return std::nullopt;
        if (*got == 0) return content;
        // The file grew while it was read.
        if (*got > max_size - content.size()) {
            detail = size_limit_message("File", max_size);
            return std::nullopt;
        }
        content.append(block.data(), *got);
    }
}

}  // namespace

std::string local_path_of_file_url_path(std::string_view url_path, Platform platform) {
    url_path = url_path.substr(0, url_path.find_first_of("?#"));
    if (platform == Platform::WINDOWS) return windows_path_of(url_path);
    return percent_decoded(url_path);
}

ScrapeResult FilePathScraper::try_scrape_path(std::string_view path, const ScrapeProgressCallback& progress_callback,
                                              std::uint64_t max_content_size) {
    const std::string local_path = local_path_of_file_url_path(path);
    if (progress_callback) progress_callback("Reading file " + in_quotes(local_path), 0);
    std::string detail;
    std::optional<std::string> content;
    if (local_path.find('\0') != std::string::npos) {
        // The system would read the name only up to the null byte: another file.
        detail = "embedded null byte";
    } else {
        content = try_read_regular_file(std::filesystem::path(std::u8string(local_path.begin(), local_path.end())),
                                        max_content_size, detail);
    }
    if (!content) return ScrapeResult::failure("Cannot read from file " + in_quotes(local_path) + ": " + detail);
    if (progress_callback) {
        progress_callback("Read " + with_thousands_commas(std::uint64_t{content->size()}) + " bytes", 100);
    }
    return ScrapeResult::success(std::move(*content));
}

void FilePathScraper::close(const ScrapeCloseCallback& /*close_callback*/) {}

}  // namespace torvix

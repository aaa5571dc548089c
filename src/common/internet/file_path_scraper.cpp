#include "common/internet/file_path_scraper.hpp"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "common/util/file_io.hpp"
#include "common/util/number_text.hpp"
#include "common/util/hex.hpp"
#include "common/util/quote.hpp"

namespace torvix {
namespace {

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

// Reads a whole regular file; a directory is refused with the system's reason.
std::optional<std::string> try_read_regular_file(const std::filesystem::path& path, std::string& detail) {
    std::error_code error;
    if (std::filesystem::is_directory(path, error)) {
        detail = std::strerror(EISDIR);
        return std::nullopt;
    }
    return try_read_file(path, &detail);
}

}  // namespace

std::string local_path_of_file_url_path(std::string_view url_path, Platform platform) {
    url_path = url_path.substr(0, url_path.find_first_of("?#"));
    if (platform == Platform::WINDOWS) return windows_path_of(url_path);
    return percent_decoded(url_path);
}

ScrapeResult FilePathScraper::try_scrape_path(std::string_view path, const ScrapeProgressCallback& progress_callback) {
    const std::string local_path = local_path_of_file_url_path(path);
    if (progress_callback) progress_callback("Reading file " + in_quotes(local_path), 0);
    std::string detail;
    std::optional<std::string> content;
    if (local_path.find('\0') != std::string::npos) {
        // The system would read the name only up to the null byte: another file.
        detail = "embedded null byte";
    } else {
        content = try_read_regular_file(std::filesystem::path(std::u8string(local_path.begin(), local_path.end())),
                                        detail);
    }
    if (!content) return ScrapeResult::failure("Cannot read from file " + in_quotes(local_path) + ": " + detail);
    if (progress_callback) {
        progress_callback("Read " + with_thousands_commas(std::uint64_t{content->size()}) + " bytes", 100);
    }
    return ScrapeResult::success(std::move(*content));
}

void FilePathScraper::close(const ScrapeCloseCallback& /*close_callback*/) {}

}  // namespace torvix

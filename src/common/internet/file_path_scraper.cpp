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

// How one copy of a file into a sink ended.
struct FileCopy {
    // The bytes copied, when every one was.
    std::optional<std::uint64_t> byte_count;
    // Why not: a read failure, or (with `is_sink_failure`) the sink's refusal.
    std::string detail;
    bool is_sink_failure = false;
    bool is_cancelled = false;
};

// Copies a regular file of at most `max_size` bytes into the sink, block by block. Anything else
// (a directory, a FIFO, a device such as /dev/zero) is refused before a byte is read, so a read
// neither blocks nor runs without end.
FileCopy copy_regular_file(const std::filesystem::path& path, std::uint64_t max_size, IContentSink& sink,
                           const std::stop_token& stop_token) {
    FileCopy copy;
    // A device is not even opened, since opening one can have effects of its own; the reader
    // checks again what it has opened.
    std::error_code status_error;
    const auto status = std::filesystem::status(path, status_error);
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status) &&
        !std::filesystem::is_directory(status)) {
        copy.detail = NOT_A_REGULAR_FILE;
        return copy;
    }
    auto reader = RegularFileReader::try_open(path, copy.detail);
    if (!reader) return copy;
    if (reader->size() > max_size) {
        copy.detail = size_limit_message("File", max_size);
        return copy;
    }
    std::uint64_t total = 0;
    std::string block(READ_BLOCK_SIZE, '\0');
    while (true) {
        if (stop_token.stop_requested()) {
            copy.is_cancelled = true;
            return copy;
        }
        const auto got = reader->try_read(block.data(), block.size(), copy.detail);
        if (!got) return copy;
        if (*got == 0) {
            copy.byte_count = total;
            return copy;
        }
        // The file grew while it was read.
        if (*got > max_size - total) {
            copy.detail = size_limit_message("File", max_size);
            return copy;
        }
        total += *got;
        if (auto error = sink.try_write(std::string_view(block.data(), *got))) {
            copy.detail = std::move(*error);
            copy.is_sink_failure = true;
            return copy;
        }
    }
}

}  // namespace

std::string local_path_of_file_url_path(std::string_view url_path, Platform platform) {
    url_path = url_path.substr(0, url_path.find_first_of("?#"));
    if (platform == Platform::WINDOWS) return windows_path_of(url_path);
    return percent_decoded(url_path);
}

ScrapeResult FilePathScraper::try_scrape_path_into(std::string_view path, IContentSink& sink,
                                                   const ScrapeProgressCallback& progress_callback,
                                                   std::uint64_t max_content_size, const std::stop_token& stop_token) {
    const std::string local_path = local_path_of_file_url_path(path);
    if (progress_callback) progress_callback("Reading file " + in_quotes(local_path), 0);
    FileCopy copy;
    if (local_path.find('\0') != std::string::npos) {
        // The system would read the name only up to the null byte: another file.
        copy.detail = "embedded null byte";
    } else {
        copy = copy_regular_file(std::filesystem::path(std::u8string(local_path.begin(), local_path.end())),
                                 max_content_size, sink, stop_token);
    }
    if (copy.is_cancelled) return ScrapeResult::failure(std::string(FETCH_CANCELLED_MESSAGE));
    if (copy.is_sink_failure) return ScrapeResult::failure(std::move(copy.detail));
    if (!copy.byte_count) {
        return ScrapeResult::failure("Cannot read from file " + in_quotes(local_path) + ": " + copy.detail);
    }
    if (progress_callback) progress_callback("Read " + with_thousands_commas(*copy.byte_count) + " bytes", 100);
    return ScrapeResult::success({});
}

void FilePathScraper::close(const ScrapeCloseCallback& /*close_callback*/) {}

}  // namespace torvix

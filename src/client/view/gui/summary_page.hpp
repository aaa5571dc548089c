#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>

#include "client/output/html_file_writer.hpp"
#include "client/query/tease_match.hpp"
#include "common/output/print/printer.hpp"

namespace torvix {

// The summary page holds at most this many matches.
inline constexpr std::size_t SUMMARY_MATCH_LIMIT = 100;

// The page's icon: a magnifying glass over a heart, as a "data:image/svg+xml," address.
[[nodiscard]] const std::string& summary_icon_data_address();

// A new temporary file for the page, or the reason why none could be made.
struct SummaryFile {
    std::filesystem::path path;
    // The file's "file:" address, which the launcher hands to the browser.
    std::string file_address;
};
struct SummaryFileOrError {
    std::optional<SummaryFile> file;
    std::string error_reason;
};

// The four printers of the log that a summary run reports to.
struct SummaryLogPrinters {
    IPrinter& normal;
    IPrinter& warning;
    IPrinter& error;
    IPrinter& debug;
};

struct SummaryPageRequest {
    // The current list in display order; only the first SUMMARY_MATCH_LIMIT are written.
    std::span<const TeaseMatch> list_of_tease_matches;
    // The page of text matches when true, otherwise the page of all text.
    bool only_matching_pages = true;
    IHtmlFileWriter& html_file_writer;
    // Makes a new file ending in ".html" that stays after it is closed.
    std::function<SummaryFileOrError()> create_file;
    // Opens the written page with the summary launch settings.
    std::function<void(const SummaryFile& file, const SummaryLogPrinters& printers)> launch_file;
};

// Writes the summary page into a new temporary file and opens it, reporting every step to the
// log; a list longer than the limit leaves a warning. The file stays for the browser to read.
void write_summary_page(const SummaryPageRequest& request, const SummaryLogPrinters& printers);

}  // namespace torvix

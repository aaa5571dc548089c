#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "client/output/html_file_writer.hpp"
#include "client/query/tease_match.hpp"
#include "common/output/print/printer.hpp"
#include "common/system/temporary_file.hpp"

namespace torvix {

// The summary page holds at most this many matches.
inline constexpr std::size_t SUMMARY_MATCH_LIMIT = 100;

// The page's icon: a magnifying glass over a heart, as a "data:image/svg+xml," address.
[[nodiscard]] const std::string& summary_icon_data_address();

// A new temporary file for the page, open for writing, or the reason why none could be made.
struct SummaryFileOrError {
    std::optional<TemporaryFile> file;
    std::string error_reason;
};

// A new "torvix-summary-XXXXXX.html" in the given folder (the system's temporary folder).
[[nodiscard]] SummaryFileOrError create_summary_file_in(const std::filesystem::path& directory);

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
    // Makes a new file ending in ".html".
    std::function<SummaryFileOrError()> create_file;
    // Opens the written page with the summary launch settings.
    std::function<void(const std::filesystem::path& file, const SummaryLogPrinters& printers)> launch_file;
};

// Writes the summary page into a new temporary file and opens it, reporting every step to the
// log; a list longer than the limit leaves a warning. A written page stays for the browser to
// read; a page that could not be written leaves no file.
void write_summary_page(const SummaryPageRequest& request, const SummaryLogPrinters& printers);

}  // namespace torvix

/*
 * Writes the best matches of a list into an HTML page in a temporary file and opens it.
 * write_summary_page gets the file and the launch as callbacks from the request, has the HTML
 * writer fill a buffer, then writes, closes and launches in that order. Failures go to the log
 * printers instead of being returned. The page's icon is embedded as a data address, so the page
 * needs no second file for it.
 */
#include "client/view/gui/summary_page.hpp"

#include <algorithm>
#include <sstream>
#include <string_view>

#include "common/output/print/file_printer.hpp"

namespace torvix {
namespace {

// The attributes use single quotes, which the encoder below leaves as they are, so the address
// must not be put inside a single-quoted attribute.
constexpr std::string_view SUMMARY_ICON_SVG =
    "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 64 64'>"
    "<path d='M30 58C10 43 3 33 3 21C3 11 10 4 19 4C24 4 28 7 30 11C32 7 36 4 41 4C50 4 57 11 57 21"
    "C57 33 50 43 30 58Z' fill='#d22'/>"
    "<path d='M11 15C13 11 17 10 20 11' stroke='#f9b' stroke-width='4' fill='none' stroke-linecap='round'/>"
    "<circle cx='36' cy='30' r='13' fill='#fff' fill-opacity='0.7' stroke='#333' stroke-width='5'/>"
    "<path d='M30 24C32 22 35 21 38 22' stroke='#f9b' stroke-width='3' fill='none' stroke-linecap='round'/>"
    "<line x1='45' y1='40' x2='58' y2='55' stroke='#333' stroke-width='7' stroke-linecap='round'/>"
    "</svg>";

// Percent-encodes everything but letters, digits and a few harmless marks, so that the drawing
// survives as one address.
std::string data_address_of_svg(std::string_view svg) {
    constexpr std::string_view HEX = "0123456789ABCDEF";
    std::string address = "data:image/svg+xml,";
    for (const char character : svg) {
        // A plain char may be signed; without the cast a byte above 0x7F could give a negative
        // index into HEX.
        const auto byte = static_cast<unsigned char>(character);
        const bool plain = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
                           (byte >= '0' && byte <= '9') ||
                           std::string_view("-._~'=/:.,()").find(character) != std::string_view::npos;
        if (plain) {
            address += character;
        } else {
            address += '%';
            // The high half comes first: '#' is 0x23 and becomes "%23", where a bare '#' would
            // start a fragment and cut the drawing off.
            address += HEX[byte >> 4];
            address += HEX[byte & 0x0F];
        }
    }
    return address;
}

}  // namespace

const std::string& summary_icon_data_address() {
    // Encoded at the first call only; the reference stays valid until the program ends.
    static const std::string address = data_address_of_svg(SUMMARY_ICON_SVG);
    return address;
}

SummaryFileOrError create_summary_file_in(const std::filesystem::path& directory) {
    SummaryFileOrError created;
    created.file = TemporaryFile::try_create(directory, "torvix-summary-", ".html", created.error_reason);
    return created;
}

void write_summary_page(const SummaryPageRequest& request, const SummaryLogPrinters& printers) {
    const std::span<const TeaseMatch> all = request.list_of_tease_matches;
    // The smaller count keeps first() inside the span: 30 matches give 30, 250 give 100.
    const std::span<const TeaseMatch> shown = all.first(std::min(all.size(), SUMMARY_MATCH_LIMIT));

    printers.normal.writeln("Generating HTML page");
    SummaryFileOrError created = request.create_file();
    if (!created.file) {
        printers.error.writeln("Unable to create temporary file: " + created.error_reason);
    } else {
        TemporaryFile& file = *created.file;
        printers.normal.writeln("Writing to '" + file.path().string() + "'");
        // The page is gathered first: a writer that fails leaves no half page, and the file is
        // written only through the handle that created it.
        std::ostringstream page;
        FilePrinter file_printer(page);
        const bool written = request.only_matching_pages
                                 ? request.html_file_writer.try_write_browse_file_of_text_matches(
                                       shown, file_printer, printers.error, summary_icon_data_address())
                                 : request.html_file_writer.try_write_browse_file_of_all_text(
                                       shown, file_printer, printers.error, summary_icon_data_address());
        std::string failure;
        // Each step runs only if the one before succeeded, so the browser is never sent to a page
        // that is unwritten or still open.
        if (written && file.try_write(page.view(), failure) && file.try_close_and_keep(failure)) {
            printers.normal.writeln("Created '" + file.path().string() + "'");
            request.launch_file(file.path(), printers);
        } else if (!failure.empty()) {
            printers.error.writeln("Unable to create temporary file: " + failure);
        }
    }
    // This compares the full list, and it is reached even when no file could be created.
    if (all.size() > SUMMARY_MATCH_LIMIT) {
        printers.warning.writeln("Limited match results to the top " + std::to_string(SUMMARY_MATCH_LIMIT) +
                                 " matches");
    }
}

}  // namespace torvix

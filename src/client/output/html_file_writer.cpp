/*
 * Both public methods lead to try_write, which differs between them only in which text follows the
 * list. It locates and reads the style sheet, embeds it in the page head, and then lets a
 * formatter bound to the same file printer produce the body. The style sheet is checked first
 * because it is the one step that reports failure, and at that point the page has not been
 * started.
 */
#include "client/output/html_file_writer.hpp"

#include <optional>
#include <string>

#include "client/output/html_text.hpp"
#include "client/output/style_sheet_location.hpp"
#include "common/util/file_io.hpp"
#include "common/util/quote.hpp"
#include "common/util/utf8.hpp"

namespace torvix {

namespace {

bool is_valid_utf8(std::string_view text) {
    constexpr std::string_view ENCODED_REPLACEMENT = "\xEF\xBF\xBD";
    std::size_t position = 0;
    while (position < text.size()) {
        const std::size_t start = position;
        // A replacement character from the decoder is ambiguous: it marks a malformed sequence,
        // but the text may also contain that character itself. Comparing the consumed bytes with
        // EF BF BD tells them apart, so a genuine one passes and a stray byte such as FF fails.
        if (decode_utf8(text, position) == REPLACEMENT_CHARACTER &&
            text.substr(start, position - start) != ENCODED_REPLACEMENT) {
            return false;
        }
    }
    return true;
}

// An empty result comes with a reason for the error line, either from reading the file or from the
// encoding check, which matters because the page declares utf-8.
std::optional<std::string> try_read_style_sheet(const std::filesystem::path& path, std::string& reason) {
    std::optional<std::string> text = try_read_file(path, &reason);
    if (text && !is_valid_utf8(*text)) {
        reason = "not valid UTF-8 text";
        return std::nullopt;
    }
    return text;
}

}  // namespace

bool HtmlFileWriter::try_write_browse_file_of_text_matches(std::span<const TeaseMatch> list_of_tease_matches,
                                                           IPrinter& file_printer, IPrinter& error_printer,
                                                           std::string_view icon_data_address) {
    return try_write(list_of_tease_matches, file_printer, error_printer, icon_data_address, true);
}

bool HtmlFileWriter::try_write_browse_file_of_all_text(std::span<const TeaseMatch> list_of_tease_matches,
                                                       IPrinter& file_printer, IPrinter& error_printer,
                                                       std::string_view icon_data_address) {
    return try_write(list_of_tease_matches, file_printer, error_printer, icon_data_address, false);
}

bool HtmlFileWriter::try_write(std::span<const TeaseMatch> list_of_tease_matches, IPrinter& file_printer,
                               IPrinter& error_printer, std::string_view icon_data_address, bool matching_text_only) {
    const std::filesystem::path css_path =
        locate_style_sheet(config_.css_file_path(), base_directory_, resource_directory_);
    std::string reason;
    const std::optional<std::string> style_sheet = try_read_style_sheet(css_path, reason);
    if (!style_sheet) {
        error_printer.writeln("Failed to load CSS file " + in_quotes(css_path.string()) + ": " + reason);
        return false;
    }
    std::string head =
        "<!DOCTYPE html>\n"
        "<html lang=\"en\">\n"
        " <head>\n"
        "  <meta charset=\"utf-8\">\n"
        "  <title>Torvix Results</title>\n"
        "  <link rel=\"icon\" href=\"";
    // The address sits inside a double-quoted attribute, so quotes in it have to be escaped as
    // well.
    head += escape_html_attribute(icon_data_address);
    head += "\">\n  <style>\n";
    head += *style_sheet;
    head += "  </style>\n </head>\n <body>\n";
    file_printer.write(head);

    // The head must already be written here, because the formatter writes straight to the same
    // printer.
    const std::unique_ptr<IFormatter> formatter = formatter_creator_->create(file_printer);
    // Rows of this table link to the summaries that the next call prints, so both need the same
    // span.
    formatter->print_list_of_teases(list_of_tease_matches);
    if (matching_text_only) {
        formatter->print_matching_text_of_list_of_teases(list_of_tease_matches);
    } else {
        formatter->print_all_text_of_list_of_teases(list_of_tease_matches);
    }
    file_printer.writeln(" </body>");
    file_printer.writeln("</html>");
    return true;
}

}  // namespace torvix

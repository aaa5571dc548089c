#pragma once

#include <span>
#include <string_view>

#include "client/config/html_config.hpp"
#include "client/output/formatter.hpp"

namespace torvix {

// Writes the HTML summary page of a list of results.
class IHtmlFileWriter {
public:
    virtual ~IHtmlFileWriter() = default;
    // The list table, then the matching text of each match. False (with one error line and
    // nothing written) when the style sheet cannot be read.
    virtual bool try_write_browse_file_of_text_matches(std::span<const TeaseMatch> list_of_tease_matches,
                                                       IPrinter& file_printer, IPrinter& error_printer,
                                                       std::string_view icon_data_address) = 0;
    // The same with all text of each match.
    virtual bool try_write_browse_file_of_all_text(std::span<const TeaseMatch> list_of_tease_matches,
                                                   IPrinter& file_printer, IPrinter& error_printer,
                                                   std::string_view icon_data_address) = 0;
};

class HtmlFileWriter final : public IHtmlFileWriter {
public:
    HtmlFileWriter(const HtmlConfig& html_config, FormatterCreatorPtr formatter_creator)
        : config_(html_config), formatter_creator_(std::move(formatter_creator)) {}

    bool try_write_browse_file_of_text_matches(std::span<const TeaseMatch> list_of_tease_matches,
                                               IPrinter& file_printer, IPrinter& error_printer,
                                               std::string_view icon_data_address) override;
    bool try_write_browse_file_of_all_text(std::span<const TeaseMatch> list_of_tease_matches, IPrinter& file_printer,
                                           IPrinter& error_printer, std::string_view icon_data_address) override;

private:
    bool try_write(std::span<const TeaseMatch> list_of_tease_matches, IPrinter& file_printer, IPrinter& error_printer,
                   std::string_view icon_data_address, bool matching_text_only);

    HtmlConfig config_;
    FormatterCreatorPtr formatter_creator_;
};

}  // namespace torvix

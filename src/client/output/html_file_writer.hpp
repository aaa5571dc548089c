#pragma once

#include <filesystem>
#include <span>
#include <string_view>

#include "client/config/html_config.hpp"
#include "client/output/formatter.hpp"
#include "common/system/platform.hpp"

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

// A relative style sheet path is looked up in `base_directory` (the data folder; empty for the
// working directory), then in `resource_directory`.
class HtmlFileWriter final : public IHtmlFileWriter {
public:
    HtmlFileWriter(const HtmlConfig& html_config, FormatterCreatorPtr formatter_creator,
                   std::filesystem::path base_directory = {},
                   std::filesystem::path resource_directory = RESOURCE_PATH)
        : config_(html_config),
          formatter_creator_(std::move(formatter_creator)),
          base_directory_(std::move(base_directory)),
          resource_directory_(std::move(resource_directory)) {}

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
    std::filesystem::path base_directory_;
    std::filesystem::path resource_directory_;
};

}  // namespace torvix

/*
 * Supplies the menu's copy formats as pairs of a label and a factory. Nothing is formatted here: a
 * caller picks an entry and calls its factory with a printer and options, and the formatter is
 * built at that moment. The three coloured formats build their own settings object from the shared
 * configuration on each call, so a changed setting takes effect with the next copy.
 */
#include "client/view/gui/copy_formats.hpp"

#include "client/config/ansi_config.hpp"
#include "client/config/bbcode_config.hpp"
#include "client/config/html_config.hpp"
#include "client/output/ansi_formatter.hpp"
#include "client/output/bbcode_formatter.hpp"
#include "client/output/html_formatter.hpp"
#include "client/output/plain_formatter.hpp"

namespace torvix {

std::vector<CopyFormat> make_copy_formats(const IConfig& config) {
    // The factories capture this pointer, not a copy, so the configuration must outlive the
    // returned list and its copies.
    const IConfig* settings = &config;
    return {
        {"as Plain Text",
         [](IPrinter& printer, const CopyFormatOptions& options) -> std::unique_ptr<IFormatter> {
             // Plain text has no highlighting, so use_highlighting is not passed on here.
             return std::make_unique<PlainFormatter>(printer, options.ellipsis_max_width, options.show_page_refs);
         }},
        {"as BBCode",
         [settings](IPrinter& printer, const CopyFormatOptions& options) -> std::unique_ptr<IFormatter> {
             return std::make_unique<BBCodeFormatter>(BBCodeConfig(*settings), printer, options.use_highlighting,
                                                      options.ellipsis_max_width, options.show_page_refs);
         }},
        {"as ANSI Text",
         [settings](IPrinter& printer, const CopyFormatOptions& options) -> std::unique_ptr<IFormatter> {
             return std::make_unique<AnsiFormatter>(AnsiConfig(*settings), printer, options.use_highlighting,
                                                    options.ellipsis_max_width, options.show_page_refs);
         }},
        {"as HTML",
         [settings](IPrinter& printer, const CopyFormatOptions& options) -> std::unique_ptr<IFormatter> {
             return std::make_unique<HtmlFormatter>(HtmlConfig(*settings), printer, options.use_highlighting,
                                                    options.ellipsis_max_width, options.show_page_refs);
         }},
    };
}

}  // namespace torvix

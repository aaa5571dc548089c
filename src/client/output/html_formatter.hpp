/*
 * The formatter implements the public print methods and also serves as the markup passed to the
 * text highlighting functions. It keeps the printer and display options from construction, and no
 * print method changes them, so calls do not depend on earlier ones except through what is already
 * on the printer.
 */
#pragma once

#include <optional>

#include "client/config/html_config.hpp"
#include "client/output/formatter.hpp"
#include "client/output/text_markup.hpp"

namespace torvix {

// HTML fragments of div elements whose classes the summary page's style sheet lays out.
class HtmlFormatter final : public IFormatter, private ITextMarkup {
public:
    // The printer is kept by reference and must outlive the formatter. An empty ellipsis_max_width
    // means that no width is passed for abbreviation.
    HtmlFormatter(const HtmlConfig& html_config, IPrinter& printer, bool use_highlighting,
                  std::optional<int> ellipsis_max_width, bool show_page_refs)
        : config_(html_config),
          printer_(printer),
          use_highlighting_(use_highlighting),
          ellipsis_max_width_(ellipsis_max_width),
          show_page_refs_(show_page_refs) {}

    void print_list_of_teases(std::span<const TeaseMatch> list_of_tease_matches) override;
    void print_summary_of_tease(const TeaseMatch& tease_match) override;
    void print_text_of_page(const TeaseMatch& tease_match, const TeasePage& page) override;
    void print_all_text_of_tease(const TeaseMatch& tease_match, bool include_header_and_footer) override;
    void print_matching_text_of_tease(const TeaseMatch& tease_match, bool include_header_and_footer) override;
    void print_all_text_of_list_of_teases(std::span<const TeaseMatch> list_of_tease_matches) override;
    void print_matching_text_of_list_of_teases(std::span<const TeaseMatch> list_of_tease_matches) override;

private:
    // These three overrides are reached through ITextMarkup. The inheritance is private, so only
    // the class's own code can pass the object on as markup.
    [[nodiscard]] std::string escape(std::string_view text) const override;
    [[nodiscard]] std::string highlight(std::string_view escaped_run) const override;
    [[nodiscard]] std::string ellipsis() const override;

    // A property's text form, highlighted and in paragraphs.
    [[nodiscard]] std::string field(const TeaseMatch& tease_match, TeaseProperty tease_property) const;
    [[nodiscard]] std::string tags(const TeaseMatch& tease_match) const;
    // Returns the gone mark, if it applies, followed by the name or "unknown".
    [[nodiscard]] std::string author_name(const TeaseMatch& tease_match) const;
    [[nodiscard]] std::string title_with_marks(const TeaseMatch& tease_match) const;
    // Returns a complete text cell; abbreviate decides whether the configured width applies.
    [[nodiscard]] std::string page_text(const TeaseMatch& tease_match, const TeasePage& page, bool abbreviate) const;
    void print_page_ref_cell(const TeasePage& page);

    HtmlConfig config_;
    IPrinter& printer_;
    bool use_highlighting_;
    std::optional<int> ellipsis_max_width_;
    bool show_page_refs_;
};

}  // namespace torvix

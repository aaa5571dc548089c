#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "client/config/colour_config.hpp"
#include "client/output/formatter.hpp"
#include "client/output/text_markup.hpp"

namespace torvix {

// A colour setting of a formatter's colour group.
using ColourGetter = std::string (ColourConfig::*)() const;

struct LineFormatterOptions {
    bool use_highlighting = true;
    // Absent or 0: page text is written whole.
    std::optional<int> ellipsis_max_width;
    bool show_page_refs = false;
};

// The layout that the plain, ANSI and BBCode formatters share: page separators, page text with
// highlights and ellipses, the text blocks and the list operations. Subclasses write the one-line
// layout and the summary block and supply the markup; without markup the output is plain text.
class LineFormatter : public IFormatter, protected ITextMarkup {
public:
    // Visible width of the separator line and of a separator naming a page.
    static constexpr std::size_t SEPARATOR_WIDTH = 40;

    void print_text_of_page(const TeaseMatch& tease_match, const TeasePage& page) override;
    void print_all_text_of_tease(const TeaseMatch& tease_match, bool include_header_and_footer) override;
    void print_matching_text_of_tease(const TeaseMatch& tease_match, bool include_header_and_footer) override;
    void print_all_text_of_list_of_teases(std::span<const TeaseMatch> list_of_tease_matches) override;
    void print_matching_text_of_list_of_teases(std::span<const TeaseMatch> list_of_tease_matches) override;

protected:
    LineFormatter(IPrinter& printer, LineFormatterOptions options) : printer_(printer), options_(std::move(options)) {}

    [[nodiscard]] IPrinter& printer() const { return printer_; }
    [[nodiscard]] const LineFormatterOptions& options() const { return options_; }

    // Markup hooks; the defaults write plain text.
    [[nodiscard]] std::string escape(std::string_view text) const override { return std::string{text}; }
    [[nodiscard]] std::string highlight(std::string_view escaped_run) const override {
        return std::string{escaped_run};
    }
    [[nodiscard]] std::string ellipsis() const override;
    [[nodiscard]] virtual std::string open_colour(ColourGetter) const { return {}; }
    [[nodiscard]] virtual std::string close_colour() const { return {}; }
    // Around the aligned part of a line.
    [[nodiscard]] virtual std::string fixed_width(std::string_view text) const { return std::string{text}; }
    [[nodiscard]] virtual std::string deleted_mark() const;
    [[nodiscard]] virtual std::string gone_mark() const;

    [[nodiscard]] std::string coloured(ColourGetter colour, std::string_view text) const {
        return open_colour(colour) + std::string{text} + close_colour();
    }

    // A property's text form with its matches highlighted (never abbreviated).
    [[nodiscard]] std::string highlighted_field(const TeaseMatch& tease_match, TeaseProperty tease_property) const;
    // The tags each highlighted on its own, joined by ", ".
    [[nodiscard]] std::string highlighted_tags(const TeaseMatch& tease_match) const;
    // The highlighted author name, or the fallback for an empty name.
    [[nodiscard]] std::string highlighted_author_name(const TeaseMatch& tease_match, std::string_view fallback) const;
    // Spaces and the prefix before a value so that prefix and value fill the width.
    [[nodiscard]] static std::string padded(std::string_view prefix, std::string_view plain_value,
                                            std::string_view marked_value, std::size_t width);
    [[nodiscard]] std::string deleted_mark_of(const Tease& tease) const {
        return tease.is_deleted() ? deleted_mark() : "";
    }
    [[nodiscard]] std::string gone_mark_of(const Tease& tease) const {
        return tease.author().has_gone() ? gone_mark() : "";
    }

    // The separator line, or the separator naming the page.
    [[nodiscard]] std::string page_separator(const TeasePage* page) const;

private:
    [[nodiscard]] std::string page_text(const TeaseMatch& tease_match, const TeasePage& page, bool abbreviate) const;
    void print_list(std::span<const TeaseMatch> list_of_tease_matches, bool matching_text_only);

    IPrinter& printer_;
    LineFormatterOptions options_;
};

// The texts of the one-line layout and the summary block shared by the line formatters.
[[nodiscard]] std::string index_text(const TeaseMatch& tease_match, std::string_view when_absent);
[[nodiscard]] std::string totm_mark(TotmStatus totm_status);
[[nodiscard]] std::string right_aligned(std::string_view text, std::size_t width);

}  // namespace torvix

#pragma once

#include "client/config/bbcode_config.hpp"
#include "client/output/line_formatter.hpp"

namespace torvix {

// Forum markup: colours from the BBCode colour settings, aligned parts in [pre] blocks and the
// ids as links.
class BBCodeFormatter final : public LineFormatter {
public:
    BBCodeFormatter(const BBCodeConfig& bbcode_config, IPrinter& printer, bool use_highlighting,
                    std::optional<int> ellipsis_max_width, bool show_page_refs)
        : LineFormatter(printer, LineFormatterOptions{use_highlighting, ellipsis_max_width, show_page_refs}),
          config_(bbcode_config) {}

    void print_list_of_teases(std::span<const TeaseMatch> list_of_tease_matches) override;
    void print_summary_of_tease(const TeaseMatch& tease_match) override;

protected:
    // An empty italic tag after every "[" keeps a tease's text from opening a tag.
    [[nodiscard]] std::string escape(std::string_view text) const override;
    [[nodiscard]] std::string highlight(std::string_view escaped_run) const override;
    [[nodiscard]] std::string ellipsis() const override;
    [[nodiscard]] std::string open_colour(ColourGetter colour) const override;
    [[nodiscard]] std::string close_colour() const override;
    [[nodiscard]] std::string fixed_width(std::string_view text) const override;
    [[nodiscard]] std::string deleted_mark() const override;
    [[nodiscard]] std::string gone_mark() const override;

private:
    [[nodiscard]] static std::string link(std::string_view address, std::string_view text);

    BBCodeConfig config_;
};

}  // namespace torvix

#pragma once

#include "client/config/ansi_config.hpp"
#include "client/output/line_formatter.hpp"

namespace torvix {

// Terminal text coloured with Select Graphic Rendition sequences from the ANSI colour settings.
class AnsiFormatter final : public LineFormatter {
public:
    AnsiFormatter(const AnsiConfig& ansi_config, IPrinter& printer, bool use_highlighting,
                  std::optional<int> ellipsis_max_width, bool show_page_refs)
        : LineFormatter(printer, LineFormatterOptions{use_highlighting, ellipsis_max_width, show_page_refs}),
          config_(ansi_config) {}

    void print_list_of_teases(std::span<const TeaseMatch> list_of_tease_matches) override;
    void print_summary_of_tease(const TeaseMatch& tease_match) override;

protected:
    // A tease's text must not be able to drive the terminal.
    [[nodiscard]] std::string escape(std::string_view text) const override;
    [[nodiscard]] std::string highlight(std::string_view escaped_run) const override;
    [[nodiscard]] std::string ellipsis() const override;
    [[nodiscard]] std::string open_colour(ColourGetter colour) const override;
    [[nodiscard]] std::string close_colour() const override;
    [[nodiscard]] std::string deleted_mark() const override;
    [[nodiscard]] std::string gone_mark() const override;

private:
    AnsiConfig config_;
};

}  // namespace torvix

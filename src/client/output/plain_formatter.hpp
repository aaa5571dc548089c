#pragma once

#include "client/output/line_formatter.hpp"

namespace torvix {

// Plain text: aligned columns, no markup and no highlighting.
class PlainFormatter final : public LineFormatter {
public:
    PlainFormatter(IPrinter& printer, std::optional<int> ellipsis_max_width, bool show_page_refs)
        : LineFormatter(printer, LineFormatterOptions{false, ellipsis_max_width, show_page_refs}) {}

    void print_list_of_teases(std::span<const TeaseMatch> list_of_tease_matches) override;
    void print_summary_of_tease(const TeaseMatch& tease_match) override;
};

}  // namespace torvix

#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/output/formatter.hpp"
#include "common/config/config.hpp"

namespace torvix {

// Options every copy formatter is made with.
struct CopyFormatOptions {
    bool use_highlighting = true;
    std::optional<int> ellipsis_max_width;
    bool show_page_refs = false;
};

using CopyFormatterFactory = std::function<std::unique_ptr<IFormatter>(IPrinter& printer, const CopyFormatOptions&)>;

struct CopyFormat {
    std::string label;
    CopyFormatterFactory make_formatter;
};

// Abbreviated text in copies and in the summary page is cut at this width.
inline constexpr int COPY_ELLIPSIS_MAX_WIDTH = 40;

// The menu entries of the four copy formats, in menu order: plain text, BBCode, ANSI text and
// HTML, each formatter reading its colours from the configuration when it is made.
[[nodiscard]] std::vector<CopyFormat> make_copy_formats(const IConfig& config);

}  // namespace torvix

#pragma once

#include <QList>
#include <QTextLayout>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "client/view/gui/panels/query_validation.hpp"

namespace torvix {

// The marks of one text of the query panel, as code-point spans of that text.
struct QueryMarks {
    std::vector<ArgTypeSpan> type_spans;
    std::optional<StartEnd> error_span;
};

// The token colours, then the fault over them, as format ranges of the text's document (UTF-16
// positions). The user's selection paints over all of them.
[[nodiscard]] QList<QTextLayout::FormatRange> query_mark_formats(std::string_view text, const QueryMarks& marks);

// A code-point span of the text as UTF-16 positions; none when it is empty.
[[nodiscard]] std::optional<std::pair<int, int>> utf16_span(std::string_view text, StartEnd span);

}  // namespace torvix

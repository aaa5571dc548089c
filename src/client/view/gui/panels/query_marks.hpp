#pragma once

#include <QList>
#include <QTextEdit>
#include <optional>
#include <string_view>
#include <vector>

#include "client/view/gui/panels/query_validation.hpp"

namespace torvix {

// The marks of one text of the query panel, as code-point spans of that text.
struct QueryMarks {
    std::vector<ArgTypeSpan> type_spans;
    std::optional<StartEnd> error_span;
    // The expansion of the input token under the caret (expansion text only).
    std::optional<StartEnd> token_span;
};

// Token colours lowest, then the caret's token, then the fault; the user's selection paints
// over all of them. Extra selections neither change the text nor add undo steps.
[[nodiscard]] QList<QTextEdit::ExtraSelection> query_mark_selections(const QTextEdit& text_edit, std::string_view text,
                                                                     const QueryMarks& marks);

}  // namespace torvix

#pragma once

#include <QTextCharFormat>
#include <string_view>
#include <vector>

#include "client/query/indices.hpp"

class QTextCursor;
class QTextEdit;

namespace torvix {

// Inserts the text at the widget's insert position and gives every matched slice the
// highlight format.
void add_highlighted_text(QTextEdit& text_widget, std::string_view text, const std::vector<Indices>& spans,
                          const QTextCharFormat& highlight_format);

// Inserts the text with its matched slices whole and highlighted, and each normal slice
// shortened to `ellipsis_width` characters around its matches, every cut marked by "…" in the
// ellipsis format.
void add_abbreviated_and_highlighted_text(QTextEdit& text_widget, std::string_view text,
                                          const std::vector<Indices>& spans, const QTextCharFormat& highlight_format,
                                          int ellipsis_width, const QTextCharFormat& ellipsis_format);

// The same at a cursor's position in its document, for texts shown without an editor; the
// cursor ends after the inserted text.
void add_highlighted_text(QTextCursor& cursor, std::string_view text, const std::vector<Indices>& spans,
                          const QTextCharFormat& highlight_format);
void add_abbreviated_and_highlighted_text(QTextCursor& cursor, std::string_view text, const std::vector<Indices>& spans,
                                          const QTextCharFormat& highlight_format, int ellipsis_width,
                                          const QTextCharFormat& ellipsis_format);

}  // namespace torvix

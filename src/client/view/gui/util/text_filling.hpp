#pragma once

#include <QTextCharFormat>
#include <functional>
#include <string_view>
#include <vector>

#include "client/query/indices.hpp"

class QTextCursor;
class QTextEdit;

namespace torvix {

// What a run of a filled text shows: the text itself, a match in it, or the mark of a cut.
enum class FilledRunKind { PLAIN, HIGHLIGHT, ELLIPSIS };

// Receives one run of a filled text: a slice of the text (an ellipsis is the text "…").
using FilledRunCallback = std::function<void(std::string_view run, FilledRunKind kind)>;

// The runs of the text with its matched slices highlighted, in text order: slices of the text.
void for_each_highlighted_run(std::string_view text, const std::vector<Indices>& spans,
                              const FilledRunCallback& callback);

// The runs of the text with its matched slices whole and each normal slice shortened to
// `ellipsis_width` characters around its matches, every cut marked by "…".
void for_each_abbreviated_run(std::string_view text, const std::vector<Indices>& spans, int ellipsis_width,
                              const FilledRunCallback& callback);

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

/*
 * Splits a text into plain, highlighted and ellipsis runs and inserts them into a document one
 * after another. The two for_each functions do the splitting through iterate_match_indices and
 * touch no document. The cursor functions choose a format by each run's kind and insert the run
 * through a RunInserter. The QTextEdit overloads take the widget's cursor, pass it to these and
 * set it back afterwards.
 */
#include "client/view/gui/util/text_filling.hpp"

#include <QTextCursor>
#include <QTextEdit>
#include <algorithm>

#include "client/output/ellipsis.hpp"
#include "client/query/match_indices.hpp"
#include "client/view/gui/util/qt_strings.hpp"

namespace torvix {

namespace {

// Inserts each run at the cursor with its own format, all in one edit step. Far cheaper on long
// pages with many matches than inserting the whole text and then formatting each match, which
// splits and re-merges the document's fragments once per match.
class RunInserter {
public:
    // Opens the edit block that the destructor closes, so the block also ends when a callback
    // throws. The cursor must outlive the inserter.
    explicit RunInserter(QTextCursor& cursor) : cursor_(cursor) { cursor_.beginEditBlock(); }
    // A copy would end the same edit block a second time.
    RunInserter(const RunInserter&) = delete;
    RunInserter& operator=(const RunInserter&) = delete;
    ~RunInserter() { cursor_.endEditBlock(); }

    void insert(std::string_view run, const QTextCharFormat& format) {
        if (!run.empty()) cursor_.insertText(to_qstring(run), format);
    }

private:
    QTextCursor& cursor_;
};

// Plain runs get this empty format explicitly, since text inserted without a format would take on
// that of the text before it, such as a highlight.
const QTextCharFormat& plain_format() {
    static const QTextCharFormat format;
    return format;
}

}  // namespace

void for_each_highlighted_run(std::string_view text, const std::vector<Indices>& spans,
                              const FilledRunCallback& callback) {
    iterate_match_indices(
        text, spans, [&](std::string_view slice, bool, bool) { callback(slice, FilledRunKind::PLAIN); },
        [&](std::string_view slice, bool, bool) { callback(slice, FilledRunKind::HIGHLIGHT); });
}

void for_each_abbreviated_run(std::string_view text, const std::vector<Indices>& spans, int ellipsis_width,
                              const FilledRunCallback& callback) {
    iterate_match_indices(
        text, spans,
        [&](std::string_view slice, bool is_first, bool is_last) {
            // A negative width counts as 0; cast without the clamp, -1 would become a huge
            // unsigned width.
            ellipsify_text(
                slice, static_cast<std::size_t>(std::max(ellipsis_width, 0)), from_position(is_first, is_last),
                [&](std::string_view kept) { callback(kept, FilledRunKind::PLAIN); },
                [&] { callback(ELLIPSIS, FilledRunKind::ELLIPSIS); });
        },
        [&](std::string_view slice, bool, bool) { callback(slice, FilledRunKind::HIGHLIGHT); });
}

void add_highlighted_text(QTextCursor& cursor, std::string_view text, const std::vector<Indices>& spans,
                          const QTextCharFormat& highlight_format) {
    RunInserter inserter(cursor);
    for_each_highlighted_run(text, spans, [&](std::string_view run, FilledRunKind kind) {
        inserter.insert(run, kind == FilledRunKind::HIGHLIGHT ? highlight_format : plain_format());
    });
}

void add_abbreviated_and_highlighted_text(QTextCursor& cursor, std::string_view text, const std::vector<Indices>& spans,
                                          const QTextCharFormat& highlight_format, int ellipsis_width,
                                          const QTextCharFormat& ellipsis_format) {
    RunInserter inserter(cursor);
    for_each_abbreviated_run(text, spans, ellipsis_width, [&](std::string_view run, FilledRunKind kind) {
        // The kind decides, not the content: a "…" that stands in the text itself arrives as a
        // plain or highlighted run and does not get the ellipsis format.
        switch (kind) {
            case FilledRunKind::PLAIN:
                inserter.insert(run, plain_format());
                return;
            case FilledRunKind::HIGHLIGHT:
                inserter.insert(run, highlight_format);
                return;
            case FilledRunKind::ELLIPSIS:
                inserter.insert(run, ellipsis_format);
                return;
        }
    });
}

void add_highlighted_text(QTextEdit& text_widget, std::string_view text, const std::vector<Indices>& spans,
                          const QTextCharFormat& highlight_format) {
    // This is a copy of the widget's cursor. If it carries a selection, the first non-empty run
    // replaces the selected text; an empty text leaves it alone.
    QTextCursor cursor = text_widget.textCursor();
    add_highlighted_text(cursor, text, spans, highlight_format);
    text_widget.setTextCursor(cursor);
}

void add_abbreviated_and_highlighted_text(QTextEdit& text_widget, std::string_view text,
                                          const std::vector<Indices>& spans, const QTextCharFormat& highlight_format,
                                          int ellipsis_width, const QTextCharFormat& ellipsis_format) {
    QTextCursor cursor = text_widget.textCursor();
    add_abbreviated_and_highlighted_text(cursor, text, spans, highlight_format, ellipsis_width, ellipsis_format);
    // Moves the widget's insert position to the end of the last run, so that a following fill goes
    // on from there.
    text_widget.setTextCursor(cursor);
}

}  // namespace torvix

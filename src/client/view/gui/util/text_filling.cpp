#include "client/view/gui/util/text_filling.hpp"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <string>

#include "client/output/ellipsis.hpp"
#include "client/query/match_indices.hpp"
#include "client/view/gui/util/qt_strings.hpp"
#include "client/view/gui/util/text_index.hpp"

namespace torvix {

namespace {

TextIndex text_index_of(const QTextCursor& cursor) {
    return {cursor.blockNumber() + 1, cursor.positionInBlock()};
}

int document_position_of(const QTextDocument& document, const TextIndex& index) {
    return document.findBlockByNumber(index.row() - 1).position() + index.column();
}

void merge_format(QTextDocument& document, const TextIndex& from, const TextIndex& to, const QTextCharFormat& format) {
    QTextCursor cursor(&document);
    cursor.setPosition(document_position_of(document, from));
    cursor.setPosition(document_position_of(document, to), QTextCursor::KeepAnchor);
    cursor.mergeCharFormat(format);
}

// A formatted stretch of the built text, by positions in it.
struct FormattedRange {
    TextIndex from;
    TextIndex to;
    const QTextCharFormat* format;
};

}  // namespace

void add_highlighted_text(QTextCursor& cursor, std::string_view text, const std::vector<Indices>& spans,
                          const QTextCharFormat& highlight_format) {
    TextIndex index = text_index_of(cursor);
    cursor.insertText(to_qstring(text), QTextCharFormat());

    QTextDocument& document = *cursor.document();
    iterate_match_indices(
        text, spans, [&](std::string_view slice, bool, bool) { index.move_with_text(slice); },
        [&](std::string_view slice, bool, bool) {
            const TextIndex start = index;
            index.move_with_text(slice);
            merge_format(document, start, index, highlight_format);
        });
}

void add_abbreviated_and_highlighted_text(QTextCursor& cursor, std::string_view text,
                                          const std::vector<Indices>& spans, const QTextCharFormat& highlight_format,
                                          int ellipsis_width, const QTextCharFormat& ellipsis_format) {
    TextIndex index = text_index_of(cursor);
    std::string built;
    std::vector<FormattedRange> ranges;
    const auto append = [&](std::string_view piece, const QTextCharFormat* format) {
        const TextIndex start = index;
        built += piece;
        index.move_with_text(piece);
        if (format != nullptr) ranges.push_back({start, index, format});
    };
    iterate_match_indices(
        text, spans,
        [&](std::string_view slice, bool is_first, bool is_last) {
            ellipsify_text(
                slice, static_cast<std::size_t>(std::max(ellipsis_width, 0)), from_position(is_first, is_last),
                [&](std::string_view kept) { append(kept, nullptr); }, [&] { append(ELLIPSIS, &ellipsis_format); });
        },
        [&](std::string_view slice, bool, bool) { append(slice, &highlight_format); });

    cursor.insertText(to_qstring(built), QTextCharFormat());
    QTextDocument& document = *cursor.document();
    for (const FormattedRange& range : ranges) merge_format(document, range.from, range.to, *range.format);
}

void add_highlighted_text(QTextEdit& text_widget, std::string_view text, const std::vector<Indices>& spans,
                          const QTextCharFormat& highlight_format) {
    QTextCursor cursor = text_widget.textCursor();
    add_highlighted_text(cursor, text, spans, highlight_format);
    text_widget.setTextCursor(cursor);
}

void add_abbreviated_and_highlighted_text(QTextEdit& text_widget, std::string_view text,
                                          const std::vector<Indices>& spans, const QTextCharFormat& highlight_format,
                                          int ellipsis_width, const QTextCharFormat& ellipsis_format) {
    QTextCursor cursor = text_widget.textCursor();
    add_abbreviated_and_highlighted_text(cursor, text, spans, highlight_format, ellipsis_width, ellipsis_format);
    text_widget.setTextCursor(cursor);
}

}  // namespace torvix

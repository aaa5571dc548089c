/*
 * Shows wrapped text with one range of characters set off as a grooved box. The wrap mode is
 * chosen from the text before it is shown. The marked range is turned into one rectangle per
 * visible line, and the same calculation serves both the repaint requests and the painting.
 * Painting goes in three layers: box background, text, groove.
 */
#include "client/view/gui/panels/expansion_text.hpp"

#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

namespace torvix {

namespace {

// The shades of a 3-D border on the background, as the classic toolkits make them: a dark
// background gets lighter shades, so the groove still shows on black.
struct Shades {
    QColor dark;
    QColor light;
};

Shades shades_of(const QColor& background) {
    const int r = background.red();
    const int g = background.green();
    const int b = background.blue();
    const auto component = [](int value, bool is_dark_background, bool is_dark_shade) {
        // On black the dark shade is 63 and the light one 127, both visible against it. On a grey
        // of 200 they are 120 and 255, the latter capped from 280.
        if (is_dark_shade) return is_dark_background ? (255 + 3 * value) / 4 : value * 6 / 10;
        return std::min(255, std::max(value * 14 / 10, (255 + value) / 2));
    };
    // A weighted brightness in which green counts most, against a limit of 3251. A grey of 40
    // gives 2848 and is dark; a grey of 50 gives 4450 and is not.
    const bool is_dark = r * r / 2 + g * g + b * b * 28 / 100 < 255 * 255 / 20;
    return {QColor(component(r, is_dark, true), component(g, is_dark, true), component(b, is_dark, true)),
            QColor(component(r, is_dark, false), component(g, is_dark, false), component(b, is_dark, false))};
}

// A groove: sunk in its outer half, raised in its inner half.
void draw_groove(QPainter& painter, QRect rect, int width, const Shades& shades) {
    const auto frame = [&painter](const QRect& r, const QColor& top_left, const QColor& bottom_right) {
        painter.fillRect(QRect(r.left(), r.top(), r.width(), 1), top_left);
        painter.fillRect(QRect(r.left(), r.top(), 1, r.height()), top_left);
        painter.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), bottom_right);
        painter.fillRect(QRect(r.right(), r.top() + 1, 1, r.height() - 1), bottom_right);
    };
    // One ring of a pixel per step, on a rectangle that shrinks each time. A width of 3 gives one
    // outer ring and two inner ones; a small rectangle ends the loop early.
    for (int step = 0; step < width && rect.width() > 0 && rect.height() > 0; ++step) {
        const bool is_outer = step < width / 2;
        frame(rect, is_outer ? shades.dark : shades.light, is_outer ? shades.light : shades.dark);
        rect.adjust(1, 1, -1, -1);
    }
}

}  // namespace

std::size_t longest_run_without_spaces(std::string_view text) {
    std::size_t longest = 0;
    std::size_t run = 0;
    for (const char c : text) {
        // Counts bytes, so a UTF-8 character of several bytes adds more than 1. "ab cde" has runs
        // of 2 and 3 and gives 3.
        run = c == ' ' || c == '\t' || c == '\n' ? 0 : run + 1;
        longest = std::max(longest, run);
    }
    return longest;
}

ExpansionText::ExpansionText(const WrappedTextOptions& options, QWidget* parent) : WrappedText(options, parent) {}

void ExpansionText::show_text(std::string_view text) {
    // A run exactly at the limit still wraps at words; a longer one lets lines break at any
    // character.
    const QTextOption::WrapMode mode = longest_run_without_spaces(text) > LONGEST_WRAPPED_WORD
                                           ? QTextOption::WrapAnywhere
                                           : QTextOption::WrapAtWordBoundaryOrAnywhere;
    // Set before the new text arrives, so that text is laid out in its final mode; an unchanged
    // mode is left alone to spare a layout of the old text.
    if (wordWrapMode() != mode) setWordWrapMode(mode);
    replace_text(text);
}

QColor ExpansionText::token_background() {
    return {0, 0, 0};
}

void ExpansionText::set_token_mark(std::optional<std::pair<int, int>> range) {
    if (range == token_mark_) return;
    // Asks for a repaint where the old box stands. Without it the old box would stay on screen, as
    // the call after the assignment covers the new range alone.
    update_token_mark();
    token_mark_ = range;
    update_token_mark();
}

void ExpansionText::update_token_mark() {
    for (const QRect& rect : token_mark_rects(viewport()->rect())) viewport()->update(rect);
}

QList<QRect> ExpansionText::token_mark_rects(const QRect& visible) const {
    QList<QRect> rects;
    if (!token_mark_) return rects;
    const auto [start, end] = *token_mark_;
    const QPoint scroll(horizontalScrollBar()->value(), verticalScrollBar()->value());
    // Line positions are in document coordinates, so the visible area is moved there by the scroll
    // offset, and each result is moved back.
    const QRect area = visible.translated(scroll);
    for (QTextBlock block = document()->findBlock(start); block.isValid() && block.position() < end;
         block = block.next()) {
        const QTextLayout* layout = block.layout();
        if (layout == nullptr) continue;
        const QPointF origin = layout->position();
        const int block_start = block.position();
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            const qreal top = origin.y() + line.y();
            // Lines run downwards, so once one starts below the area no later line or block can be
            // visible.
            if (top > area.bottom()) return rects;
            if (top + line.height() < area.top()) continue;
            const int line_start = block_start + line.textStart();
            const int line_end = line_start + line.textLength();
            const int from = std::max(start, line_start);
            const int to = std::min(end, line_end);
            if (to <= from) continue;
            // The layout counts from the start of its own block, not of the document.
            const qreal left = origin.x() + line.cursorToX(from - block_start);
            const qreal right = origin.x() + line.cursorToX(to - block_start);
            // Rounded outwards to whole pixels. QRect's second corner is inclusive, hence the - 1:
            // from 3.4 to 10.2 covers columns 3 to 10.
            const QRect rect(QPoint(static_cast<int>(std::floor(left)), static_cast<int>(std::floor(top))),
                             QPoint(static_cast<int>(std::ceil(right)) - 1,
                                    static_cast<int>(std::ceil(top + line.height())) - 1));
            rects.append(rect.translated(-scroll));
        }
    }
    return rects;
}

void ExpansionText::paintEvent(QPaintEvent* event) {
    // The rectangles are not cut to the area being repainted, so a partial repaint still puts the
    // groove's edges in their true places.
    const QList<QRect> rects = token_mark_rects(event->rect());
    if (!rects.isEmpty()) {
        QPainter painter(viewport());
        for (const QRect& rect : rects) painter.fillRect(rect, token_background());
    }
    // The text, its colours, the fault and the selection go over the background.
    WrappedText::paintEvent(event);
    // Drawn after the text so that the groove stays on top. Each painter has its own scope because
    // it must have ended before the text's painting begins on the same viewport.
    if (!rects.isEmpty()) {
        QPainter painter(viewport());
        const Shades shades = shades_of(token_background());
        for (const QRect& rect : rects) draw_groove(painter, rect, TOKEN_BORDER_WIDTH, shades);
    }
}

}  // namespace torvix

#include "client/view/gui/panels/visible_formats.hpp"

#include <QScopedValueRollback>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <algorithm>
#include <vector>

namespace torvix {

VisibleFormats::VisibleFormats(QTextEdit& text_edit) : QObject(&text_edit), text_edit_(text_edit) {
    // Scroll bars move after the layout, so the part in view is known by then.
    connect(text_edit.horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { follow_view(); });
    connect(text_edit.verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { follow_view(); });
    text_edit.viewport()->installEventFilter(this);
    // Replacing a text clears the old one first, which is reported too.
    connect(text_edit.document(), &QTextDocument::contentsChange, this, [this] {
        if (pending_ && text_edit_.document()->characterCount() - 1 == pending_->second) apply_pending();
    });
}

void VisibleFormats::set_ranges_with_next_text(QList<QTextLayout::FormatRange> ranges, int around, int text_length) {
    ranges_ = std::move(ranges);
    pending_ = {around, text_length};
}

void VisibleFormats::apply_pending() {
    if (!pending_) return;
    const int around = pending_->first;
    pending_.reset();
    apply({around - MARGIN, around + MARGIN});
}

bool VisibleFormats::eventFilter(QObject* watched, QEvent* event) {
    // A wider view may show what was left plain.
    if (event->type() == QEvent::Resize) follow_view();
    return QObject::eventFilter(watched, event);
}

namespace {

// The middle of a block's first or last line, in document coordinates; none before its layout.
std::optional<int> line_middle(const QTextBlock& block, bool last) {
    const QTextLayout* layout = block.layout();
    if (layout == nullptr || layout->lineCount() == 0) return std::nullopt;
    const QTextLine line = layout->lineAt(last ? layout->lineCount() - 1 : 0);
    return static_cast<int>(layout->position().y() + line.y() + line.height() / 2);
}

}  // namespace

std::pair<int, int> VisibleFormats::visible_positions() const {
    // Above the first line or below the last a hit is the start or the end of the text,
    // whatever the line shows there: aim at the lines themselves.
    const QRect view = text_edit_.viewport()->rect();
    const int scroll = text_edit_.verticalScrollBar()->value();
    int top = view.top();
    int bottom = view.bottom();
    if (const auto middle = line_middle(text_edit_.document()->firstBlock(), false)) {
        top = std::min(std::max(top, *middle - scroll), bottom);
    }
    if (const auto middle = line_middle(text_edit_.document()->lastBlock(), true)) {
        bottom = std::max(std::min(bottom, *middle - scroll), top);
    }
    const int first = text_edit_.cursorForPosition(QPoint(view.left(), top)).position();
    const int last = text_edit_.cursorForPosition(QPoint(view.right(), bottom)).position();
    return {std::min(first, last), std::max(first, last)};
}

void VisibleFormats::set_ranges(QList<QTextLayout::FormatRange> ranges, std::optional<int> around) {
    ranges_ = std::move(ranges);
    pending_.reset();
    const auto [first, last] = around ? std::pair{*around, *around} : visible_positions();
    apply({first - MARGIN, last + MARGIN});
}

void VisibleFormats::follow_view() {
    // Laying out again moves the scroll bars while the layout is half done; the view is read
    // once that is over.
    if (!window_ || is_applying_) return;
    const auto [first, last] = visible_positions();
    if (first >= window_->first && last <= window_->second) return;
    // Margins as wide as the view itself, so that scrolling on a page does not lay out again.
    const int margin = std::max(MARGIN, last - first);
    apply({first - margin, last + margin});
}

void VisibleFormats::apply(std::pair<int, int> window) {
    const QScopedValueRollback applying(is_applying_, true);
    window_ = window;
    QList<QTextLayout::FormatRange> shown;
    for (const QTextLayout::FormatRange& range : ranges_) {
        const int start = std::max(range.start, window.first);
        const int end = std::min(range.start + range.length, window.second);
        if (end > start) shown.append({start, end - start, range.format});
    }
    set_text_format_ranges(*text_edit_.document(), shown);
}

void set_text_format_ranges(QTextDocument& document, const QList<QTextLayout::FormatRange>& ranges) {
    // Each block's share, in the order given, so that overlaps resolve as the caller wrote them.
    std::vector<QList<QTextLayout::FormatRange>> per_block(static_cast<std::size_t>(document.blockCount()));
    for (const QTextLayout::FormatRange& range : ranges) {
        const int end = range.start + range.length;
        if (range.length <= 0) continue;
        for (QTextBlock block = document.findBlock(std::max(range.start, 0)); block.isValid(); block = block.next()) {
            const int block_start = block.position();
            if (block_start >= end) break;
            const int start = std::max(range.start, block_start) - block_start;
            const int stop = std::min(end, block_start + block.length()) - block_start;
            if (stop > start) {
                per_block[static_cast<std::size_t>(block.blockNumber())].append({start, stop - start, range.format});
            }
        }
    }
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        QTextLayout* layout = block.layout();
        if (layout == nullptr) continue;
        // Keeps the glyphs between paints instead of shaping the whole block again for each.
        layout->setCacheEnabled(true);
        auto& formats = per_block[static_cast<std::size_t>(block.blockNumber())];
        if (layout->formats() == formats) continue;
        layout->setFormats(formats);
        document.markContentsDirty(block.position(), block.length());
    }
}

QList<QTextLayout::FormatRange> text_format_ranges(const QTextDocument& document) {
    QList<QTextLayout::FormatRange> ranges;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (const QTextLayout* layout = block.layout()) {
            for (QTextLayout::FormatRange range : layout->formats()) {
                range.start += block.position();
                ranges.append(range);
            }
        }
    }
    return ranges;
}

}  // namespace torvix

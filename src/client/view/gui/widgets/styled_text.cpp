#include "client/view/gui/widgets/styled_text.hpp"

#include <QAbstractTextDocumentLayout>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <algorithm>

#include "client/view/gui/theme.hpp"
#include "client/view/gui/widgets/text_metrics.hpp"

namespace torvix {

StyledText::StyledText(const StyledTextOptions& options, QWidget* parent)
    : QTextEdit(parent),
      style_(options.style),
      fixed_line_count_(options.height),
      max_line_count_(options.max_line_count),
      width_in_characters_(options.width_in_characters),
      restyle_(*this, [this] { apply_style(); }) {
    setAcceptRichText(false);
    // The style's padding keeps the text off the border; the document adds none of its own.
    document()->setDocumentMargin(0);
    document()->setUndoRedoEnabled(true);
    switch (options.wrap) {
        case TextWrap::NONE:
            setLineWrapMode(QTextEdit::NoWrap);
            break;
        case TextWrap::CHARACTER:
            setLineWrapMode(QTextEdit::WidgetWidth);
            setWordWrapMode(QTextOption::WrapAnywhere);
            break;
        case TextWrap::WORD:
            setLineWrapMode(QTextEdit::WidgetWidth);
            setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
            break;
    }
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    if (options.disable_for_scrolling) {
        // Mouse and wheel go through to the canvas beneath. Read-only rather than disabled, so
        // that the text keeps its colours instead of the greyed disabled ones.
        setReadOnly(true);
        setTextInteractionFlags(Qt::NoTextInteraction);
        setFocusPolicy(Qt::NoFocus);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        viewport()->setAttribute(Qt::WA_TransparentForMouseEvents);
        viewport()->setCursor(Qt::ArrowCursor);
    }
    apply_style();
    if (is_dynamic()) {
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        connect(document(), &QTextDocument::contentsChanged, this, [this] { update_height_to_fit_text(); });
        update_height_to_fit_text();
    } else {
        set_height_in_lines(*fixed_line_count_);
    }
}

void StyledText::apply_style() {
    apply_text_style(*this, style_);
    line_height_ = text_line_height(font());
    if (is_dynamic()) {
        // A new font changes the pixels of the lines already counted.
        const int lines = std::max(display_line_count_, 1);
        set_height_in_lines(lines);
        update_height_to_fit_text();
    } else {
        set_height_in_lines(*fixed_line_count_);
    }
    updateGeometry();
}

int StyledText::height_for_lines(int line_count) const {
    const QMargins margins = contentsMargins() + viewportMargins();
    const int document_margin = static_cast<int>(document()->documentMargin());
    return line_count * line_height() + 2 * document_margin + margins.top() + margins.bottom();
}

void StyledText::set_height_in_lines(int line_count) {
    // An owner that set its own height limits after ours (a log filling its dialog) keeps them.
    if (fixed_height_ && (minimumHeight() != *fixed_height_ || maximumHeight() != *fixed_height_)) return;
    resizing_itself_ = true;
    fixed_height_ = height_for_lines(line_count);
    setFixedHeight(*fixed_height_);
    resizing_itself_ = false;
}

std::optional<int> StyledText::count_display_lines() const {
    // Asking for the size brings the layout up to date.
    document()->documentLayout()->documentSize();
    int count = 0;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        const QTextLayout* layout = block.layout();
        if (layout == nullptr) return std::nullopt;
        if (block.isVisible()) count += std::max(layout->lineCount(), 1);
    }
    return count;
}

void StyledText::update_height_to_fit_text() {
    if (resizing_itself_ || !is_dynamic()) return;
    const std::optional<int> count = count_display_lines();
    if (!count) return;
    if (*count != content_line_count_) {
        content_line_count_ = *count;
        emit content_line_count_changed();
    }
    if (max_line_count_) {
        // The bar shows exactly when lines are cut off; Qt's own "as needed" lags behind the
        // height set here.
        const Qt::ScrollBarPolicy policy = *count > *max_line_count_ ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff;
        if (verticalScrollBarPolicy() != policy) setVerticalScrollBarPolicy(policy);
    }
    const int wanted = max_line_count_ ? std::min(*count, *max_line_count_) : *count;
    if (wanted != display_line_count_) {
        display_line_count_ = wanted;
        set_height_in_lines(wanted);
        emit display_line_count_changed();
    }
}

QSize StyledText::sizeHint() const {
    const QMargins margins = contentsMargins() + viewportMargins();
    const int document_margin = static_cast<int>(document()->documentMargin());
    const int width = width_in_characters_ * fontMetrics().horizontalAdvance(QLatin1Char('0')) + 2 * document_margin +
                      margins.left() + margins.right();
    const int lines = fixed_line_count_.value_or(std::max(display_line_count_, 1));
    return {width, height_for_lines(lines)};
}

QSize StyledText::minimumSizeHint() const {
    return {0, sizeHint().height()};
}

void StyledText::resizeEvent(QResizeEvent* event) {
    QTextEdit::resizeEvent(event);
    update_height_to_fit_text();
}

void StyledText::changeEvent(QEvent* event) {
    QTextEdit::changeEvent(event);
    if (event->type() != QEvent::FontChange) return;
    line_height_ = text_line_height(font());
    refit_height();
}

void StyledText::refit_height() {
    set_height_in_lines(is_dynamic() ? std::max(display_line_count_, 1) : *fixed_line_count_);
}

bool StyledText::event(QEvent* event) {
    if (DeferredRestyle::is_theme_change(*event)) restyle_.schedule();
    const bool handled = QTextEdit::event(event);
    // The style sheet's border and padding reach the margins only when the widget is polished,
    // which is after a text made before its window was shown counted its height.
    if (event->type() == QEvent::Polish) refit_height();
    return handled;
}

}  // namespace torvix

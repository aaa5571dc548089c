/*
 * Wraps the label of a check box at its spaces and measures the box to match. size_with_label asks
 * the style for the size of the box with a given label, and wrapped_text uses it to fill each
 * line. Height, minimum size and painting build on these two, so layout and drawing break the
 * label at the same places.
 */
#include "client/view/gui/widgets/wrapping_check_box.hpp"

#include <QStyleOptionButton>
#include <QStylePainter>

namespace torvix {

WrappingCheckBox::WrappingCheckBox(const QString& text, QWidget* parent) : QCheckBox(text, parent) {
    // A plain check box keeps its whole width; this one may shrink to its widest word.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred, QSizePolicy::CheckBox);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

QSize WrappingCheckBox::size_with_label(const QString& label) const {
    QStyleOptionButton option;
    initStyleOption(&option);
    option.text = label;
    // The mnemonic flag keeps the ampersand that marks a shortcut key out of the measured width.
    const QSize text_size = style()->itemTextRect(fontMetrics(), QRect(), Qt::TextShowMnemonic, false, label).size();
    return style()->sizeFromContents(QStyle::CT_CheckBox, &option, text_size, this);
}

QString WrappingCheckBox::wrapped_text(int width) const {
    const QStringList words = text().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QString wrapped;
    QString line;
    for (const QString& word : words) {
        const QString longer = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
        // The first word of a line is taken even when it is too wide, so no line comes out empty.
        // With room for "one two" but not for "one two three", the label becomes "one two" above
        // "three".
        if (line.isEmpty() || size_with_label(longer).width() <= width) {
            line = longer;
            continue;
        }
        wrapped += line + QLatin1Char('\n');
        line = word;
    }
    return wrapped + line;
}

QSize WrappingCheckBox::minimumSizeHint() const {
    // As narrow as its widest word, as high as its label is then.
    int widest = 0;
    for (const QString& word : text().split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        widest = std::max(widest, size_with_label(word).width());
    }
    return {widest, heightForWidth(widest)};
}

int WrappingCheckBox::heightForWidth(int width) const {
    return size_with_label(wrapped_text(width)).height();
}

void WrappingCheckBox::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    option.text = wrapped_text(width());
    painter.drawControl(QStyle::CE_CheckBox, option);
}

bool WrappingCheckBox::hitButton(const QPoint& position) const {
    return rect().contains(position);
}

}  // namespace torvix

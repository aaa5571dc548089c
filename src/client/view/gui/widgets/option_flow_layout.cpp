/*
 * Flows items into lines from left to right and reports the sizes that result. One walk over the
 * items, arrange, serves both to measure and to place them, so the height promised for a width is
 * the height used at that width. The size hint and the minimum size each pick a width first and
 * then take the height from that walk. Empty items, such as hidden widgets, take no room.
 */
#include "client/view/gui/widgets/option_flow_layout.hpp"

#include <QWidget>
#include <QWidgetItem>
#include <algorithm>

namespace torvix {

OptionFlowLayout::OptionFlowLayout(QWidget* parent) : QLayout(parent) {
    setContentsMargins(0, 0, 0, 0);
    // Without an explicit value Qt would take the spacing from the parent layout or the style.
    setSpacing(0);
}

OptionFlowLayout::~OptionFlowLayout() {
    // A layout owns its items (not their widgets).
    while (QLayoutItem* item = takeAt(0)) delete item;
}

void OptionFlowLayout::add_widget(QWidget* widget, bool starts_line) {
    // Makes the widget a child of the widget this layout manages, which a layout item alone does
    // not do.
    addChildWidget(widget);
    items_.push_back({new QWidgetItem(widget), starts_line});
    invalidate();
}

void OptionFlowLayout::addItem(QLayoutItem* item) {
    // Items added through Qt's general interface do not force a new line.
    items_.push_back({item, false});
}

QLayoutItem* OptionFlowLayout::itemAt(int index) const {
    return index >= 0 && index < count() ? items_[static_cast<std::size_t>(index)].item : nullptr;
}

QLayoutItem* OptionFlowLayout::takeAt(int index) {
    if (index < 0 || index >= count()) return nullptr;
    QLayoutItem* item = items_[static_cast<std::size_t>(index)].item;
    items_.erase(items_.begin() + index);
    return item;
}

int OptionFlowLayout::heightForWidth(int width) const {
    const QMargins margins = contentsMargins();
    return arrange(QRect(0, 0, width, 0).marginsRemoved(margins), false) + margins.top() + margins.bottom();
}

QSize OptionFlowLayout::sizeHint() const {
    // Every line as the items ask for it: as wide as the widest line.
    const QMargins margins = contentsMargins();
    int width = 0;
    int line_width = 0;
    for (std::size_t index = 0; index < items_.size(); ++index) {
        const Item& item = items_[index];
        if (item.item->isEmpty()) continue;
        // Only forced breaks count here: with no spacing, widths 80 and 60 followed by a line
        // starter of 100 give lines of 140 and 100, so the hint is 140.
        if (item.starts_line) line_width = 0;
        line_width += (line_width > 0 ? spacing() : 0) + item.item->sizeHint().width();
        width = std::max(width, line_width);
    }
    width += margins.left() + margins.right();
    return {width, heightForWidth(width)};
}

QSize OptionFlowLayout::minimumSize() const {
    const QMargins margins = contentsMargins();
    int width = 0;
    // The widest single item decides, since every item can be given a line of its own.
    for (const Item& item : items_) {
        if (!item.item->isEmpty()) width = std::max(width, item.item->minimumSize().width());
    }
    width += margins.left() + margins.right();
    return {width, heightForWidth(width)};
}

void OptionFlowLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    arrange(rect.marginsRemoved(contentsMargins()), true);
}

int OptionFlowLayout::arrange(const QRect& rect, bool apply) const {
    int x = rect.left();
    int y = rect.top();
    int line_height = 0;
    bool line_empty = true;
    for (const Item& item : items_) {
        if (item.item->isEmpty()) continue;
        const int wanted = item.item->sizeHint().width();
        // An item wider than the line is cut to it; the inner maximum keeps the width from going
        // negative when the margins exceed the rectangle.
        const int width = std::min(wanted, std::max(rect.width(), 0));
        // Touching the right edge still fits: in a line of 200 with 120 used and no spacing, an
        // item of 80 stays and one of 81 moves down.
        const bool fits = x + (line_empty ? 0 : spacing()) + width <= rect.left() + rect.width();
        // A line starter that is already first on its line causes no break, so no blank line
        // appears above it.
        if (!line_empty && (item.starts_line || !fits)) {
            y += line_height + spacing();
            x = rect.left();
            line_height = 0;
            line_empty = true;
        }
        if (!line_empty) x += spacing();
        // Asked for the width granted, not the width wanted, so that a label cut narrower gets the
        // height its wrapped lines need.
        const int height =
            item.item->hasHeightForWidth() ? item.item->heightForWidth(width) : item.item->sizeHint().height();
        if (apply) item.item->setGeometry(QRect(x, y, width, height));
        x += width;
        line_height = std::max(line_height, height);
        line_empty = false;
    }
    // The last line has not been added to y yet. Without items the result is 0.
    return y + line_height - rect.top();
}

}  // namespace torvix

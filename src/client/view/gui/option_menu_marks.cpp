/*
 * Draws a combo box's drop-down rows with room for a check mark on the left, and the mark itself
 * on the current row. Once the delegate is installed, Qt asks it for row sizes and has it paint
 * the rows; both take the mark's room from the same function, so measured and drawn widths agree.
 * An event filter on the list uses those sizes to widen the popup as it opens.
 */
#include "client/view/gui/option_menu_marks.hpp"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace torvix {

namespace {

void paint_check_mark(QPainter& painter, const QRectF& box, const QColor& colour) {
    // In a box 20 wide and 24 high the mark is a centred square of side 12. Its stroke starts 6.6
    // below the top left, drops to the bottom 4.56 across and rises to the top right corner.
    const qreal side = std::min(box.width(), box.height()) * 0.6;
    const QRectF mark(box.center().x() - side / 2, box.center().y() - side / 2, side, side);
    QPainterPath path;
    path.moveTo(mark.left(), mark.top() + side * 0.55);
    path.lineTo(mark.left() + side * 0.38, mark.bottom());
    path.lineTo(mark.right(), mark.top());
    // The view's painter goes on to other rows, so the pen, brush and hint set here must not stay
    // behind.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(colour, std::max<qreal>(2.0, side / 6), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
    painter.restore();
}

}  // namespace

OptionMenuMarks::OptionMenuMarks(QComboBox& menu)
    : QStyledItemDelegate(&menu), menu_(menu), list_(menu.view()), list_object_(list_) {
    list_->installEventFilter(this);
}

bool OptionMenuMarks::eventFilter(QObject* watched, QEvent* event) {
    // The list is no editor: none of the delegate's editor handling applies to it. It is known
    // by its object alone, as it still sends events while the menu is being destroyed; it is
    // used as a list only when it is shown.
    if (watched != list_object_) return QStyledItemDelegate::eventFilter(watched, event);
    if (event->type() == QEvent::Show && list_->model() != nullptr) {
        QWidget* popup = list_->window();
        // What the popup adds around the rows, such as frame and scroll bar. With a popup of 120,
        // a viewport of 116 and a widest row of 150, the popup grows to 154; it is not made
        // narrower.
        const int chrome = popup->width() - list_->viewport()->width();
        const int wanted = list_->sizeHintForColumn(0) + chrome;
        if (popup != list_ && wanted > popup->width()) popup->resize(wanted, popup->height());
    }
    // False lets the list handle the event itself as well.
    return false;
}

int OptionMenuMarks::mark_width(const QStyleOptionViewItem& option) {
    return option.fontMetrics.height() + 4;
}

void OptionMenuMarks::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    // The row's background, hover shade included, spans the mark's room as well.
    QStyleOptionViewItem background = option;
    // This also fills in the row's text and icon, which are cleared so that they are drawn once,
    // by the second pass below.
    initStyleOption(&background, index);
    background.text.clear();
    background.icon = {};
    const QWidget* widget = option.widget;
    QStyle* style = widget != nullptr ? widget->style() : QApplication::style();
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &background, painter, widget);

    const int mark = mark_width(option);
    QStyleOptionViewItem text = option;
    // Moving the left edge keeps the right one in place, so the text's room shrinks by the mark's
    // width.
    text.rect.setLeft(option.rect.left() + mark);
    QStyledItemDelegate::paint(painter, text, index);
    // The chosen row, not the hovered one. With no choice the index is -1 and no row matches.
    if (index.row() == menu_.currentIndex()) {
        paint_check_mark(*painter, QRectF(option.rect.left(), option.rect.top(), mark, option.rect.height()),
                         check_colour_);
    }
}

QSize OptionMenuMarks::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const QSize size = QStyledItemDelegate::sizeHint(option, index);
    return {size.width() + mark_width(option), size.height()};
}

OptionMenuMarks& option_menu_marks_of(QComboBox& menu) {
    // A later call finds the delegate already installed, so its check colour is kept.
    if (auto* marks = dynamic_cast<OptionMenuMarks*>(menu.itemDelegate())) return *marks;
    auto* marks = new OptionMenuMarks(menu);
    menu.setItemDelegate(marks);
    return *marks;
}

}  // namespace torvix

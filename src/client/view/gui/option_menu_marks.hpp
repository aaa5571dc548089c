#pragma once

#include <QColor>
#include <QStyledItemDelegate>

class QAbstractItemView;
class QComboBox;

namespace torvix {

// Draws the entries of an option menu's drop-down with a check mark before the menu's current
// value, so that the open list shows which value is chosen. The entries' texts move right by
// the width of the mark, on every row, so that they stay lined up.
class OptionMenuMarks final : public QStyledItemDelegate {
public:
    // Made as the menu's child; the menu reads its rows through it once installed.
    explicit OptionMenuMarks(QComboBox& menu);

    void set_check_colour(const QColor& colour) { check_colour_ = colour; }
    [[nodiscard]] const QColor& check_colour() const { return check_colour_; }
    // The room left of each entry's text in which the mark is drawn.
    [[nodiscard]] static int mark_width(const QStyleOptionViewItem& option);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    [[nodiscard]] QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

protected:
    // Widens the opening list, which Qt makes as wide as the menu's button, to its entries and
    // their marks, so that no entry is cut short.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QComboBox& menu_;
    QAbstractItemView* list_;
    const QObject* list_object_;
    QColor check_colour_{Qt::white};
};

// The marks of the menu, installed on first use.
OptionMenuMarks& option_menu_marks_of(QComboBox& menu);

}  // namespace torvix

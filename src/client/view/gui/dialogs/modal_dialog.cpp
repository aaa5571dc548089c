/*
 * Lays out a dialog as a content frame over a row of button columns, and controls its place, size
 * and ways of closing. Buttons are wrapped in cells inside a holder for each column; holders are
 * created on first use and kept in a sorted map, which gives their order on screen. Adding or
 * showing a button ends in a size check, so a dialog of fixed size still has room for it. Every
 * refusal to close goes through the closeable flag, checked both for close events and for
 * reject().
 */
#include "client/view/gui/dialogs/modal_dialog.hpp"

#include <iterator>

#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPaintEvent>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "client/view/gui/panel_border.hpp"
#include "client/view/gui/theme.hpp"
#include "client/view/gui/theme_colours.hpp"
#include "client/view/gui/theme_constants.hpp"
#include "client/view/gui/theme_styles.hpp"
#include "client/view/gui/util/qt_strings.hpp"
#include "client/view/gui/util/window_exposure.hpp"
#include "client/view/gui/widgets/styled_frame.hpp"

namespace torvix {

namespace {

// Rounds down, also for a dialog larger than its parent.
int floor_divide(int numerator, int denominator) {
    const int quotient = numerator / denominator;
    // Integer division rounds towards zero, so a negative result with a remainder is lowered by
    // one: -5 / 2 gives -2 and becomes -3. The denominator must be positive.
    return (numerator % denominator != 0 && numerator < 0) ? quotient - 1 : quotient;
}

}  // namespace

QRect modal_dialog_geometry(const QRect& parent_geometry, int width, int height) {
    // For a parent at (100, 100) of 1000 by 800 and a dialog of 400 by 200, x is 100 + 600 / 2 =
    // 400 and y is 100 + 600 / 3 = 300.
    return {parent_geometry.x() + floor_divide(parent_geometry.width() - width, 2),
            parent_geometry.y() + floor_divide(parent_geometry.height() - height, 3), width, height};
}

ModalDialog::ModalDialog(QWidget* parent, const ModalDialogOptions& options)
    : QDialog(parent),
      resizeable_(options.resizeable),
      closeable_(options.closeable),
      content_frame_(new StyledFrame(std::string(Style::Generic::FRAME), this)),
      button_frame_(new StyledFrame(std::string(Style::Generic::FRAME), this)),
      button_layout_(new QHBoxLayout(button_frame_)) {
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, to_qcolor(Colour::TopLevel::DIALOG_BACK));
    setPalette(palette);
    setAutoFillBackground(true);
    setWindowModality(Qt::ApplicationModal);
    if (!options.title.empty()) setWindowTitle(to_qstring(options.title));

    auto* layout = new QVBoxLayout(this);
    const int margin = PANEL_BORDER_WIDTH;
    layout->setContentsMargins(margin + PANEL_PADDING_X, margin + PANEL_PADDING_Y, margin + PANEL_PADDING_X,
                               margin + PANEL_PADDING_Y);
    layout->setSpacing(0);
    layout->addWidget(content_frame_, 1);
    layout->addWidget(button_frame_, 0);
    button_layout_->setContentsMargins(0, 0, 0, 0);
    button_layout_->setSpacing(0);
    // These two stretches stay the first and last items of the row. column_of() relies on the
    // first one when it counts positions from 1.
    button_layout_->addStretch(1);
    button_layout_->addStretch(1);

    setGeometry(modal_dialog_geometry(placement_reference(), options.width, options.height));
    if (!options.resizeable) setFixedSize(options.width, options.height);
}

QRect ModalDialog::placement_reference() const {
    // Takes the top-level window, as the parent may be a widget deep inside it whose geometry is
    // relative to its own parent.
    if (const QWidget* parent = parentWidget()) return parent->window()->geometry();
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->geometry() : QRect();
}

void ModalDialog::grow_to_fit_content() {
    if (resizeable_ || layout() == nullptr) return;
    // Brings the layout up to date first, because a button just added or shown may not yet count
    // in its minimum size.
    layout()->activate();
    const QSize wanted = size().expandedTo(layout()->minimumSize());
    // The size only ever grows here, so hiding a button does not shrink the dialog.
    if (wanted == size()) return;
    setFixedSize(wanted);
    setGeometry(modal_dialog_geometry(placement_reference(), wanted.width(), wanted.height()));
}

// Finds or creates a column. The reference stays valid when further columns are added, since
// std::map does not move its elements.
ModalDialog::ButtonColumn& ModalDialog::column_of(int column) {
    auto found = columns_.find(column);
    if (found != columns_.end()) return found->second;
    auto* holder = new QWidget(button_frame_);
    auto* holder_layout = new QHBoxLayout(holder);
    holder_layout->setContentsMargins(0, 0, 0, 0);
    holder_layout->setSpacing(0);
    // Columns sit in their numeric order between the two stretches that centre the row.
    const int position = 1 + static_cast<int>(std::distance(columns_.begin(), columns_.lower_bound(column)));
    // With columns 0 and 2 present, column 1 has one column before it and goes to position 2,
    // between them.
    button_layout_->insertWidget(position, holder);
    // A column added to a dialog already on screen shows at once.
    holder->show();
    return columns_.emplace(column, ButtonColumn{holder, {}}).first->second;
}

// The returned button belongs to the dialog and must not be used after it. Several buttons may
// share a column and then stand side by side; an empty command gives a button that does nothing
// when clicked.
QPushButton& ModalDialog::add_button(const QString& text, int column, std::function<void()> command, bool is_hidden) {
    ButtonColumn& target = column_of(column);
    auto* cell = new QWidget(target.holder);
    auto* button = new QPushButton(text, cell);
    set_widget_style(*button, Style::Generic::BUTTON);
    // Return in a field of the dialog must not press a button.
    button->setAutoDefault(false);
    button->setDefault(false);
    connect(button, &QPushButton::clicked, this, [command = std::move(command)] {
        if (command) command();
    });
    auto* holder_layout = static_cast<QHBoxLayout*>(target.holder->layout());
    auto* cell_layout = new QHBoxLayout(cell);
    cell_layout->setContentsMargins(PANEL_PADDING_X, PANEL_PADDING_Y, PANEL_PADDING_X, PANEL_PADDING_Y);
    cell_layout->addWidget(button);
    holder_layout->addWidget(cell);
    // Hides the cell rather than the button, so that its padding disappears too. hide_button() and
    // show_button() work on the same cell through the button's parent.
    cell->setVisible(!is_hidden);
    target.buttons.push_back(button);
    grow_to_fit_content();
    return *button;
}

// Affects all buttons of the column; an unknown column is ignored.
void ModalDialog::hide_button(int column) {
    const auto found = columns_.find(column);
    if (found == columns_.end()) return;
    for (QPushButton* button : found->second.buttons) button->parentWidget()->hide();
}

void ModalDialog::show_button(int column) {
    const auto found = columns_.find(column);
    if (found == columns_.end()) return;
    for (QPushButton* button : found->second.buttons) button->parentWidget()->show();
    grow_to_fit_content();
}

// Picks the first button added to the column, even when it is hidden. Without such a button the
// focus stays where it is.
void ModalDialog::focus_button(int column) {
    const auto found = columns_.find(column);
    if (found == columns_.end() || found->second.buttons.empty()) return;
    found->second.buttons.front()->setFocus(Qt::OtherFocusReason);
}

std::vector<QPushButton*> ModalDialog::buttons_in_column(int column) const {
    const auto found = columns_.find(column);
    return found == columns_.end() ? std::vector<QPushButton*>{} : found->second.buttons;
}

void ModalDialog::present() {
    // Events served while waiting may close and delete the dialog already.
    const QPointer<ModalDialog> self(this);
    show();
    wait_until_exposed(*this);
    if (!self) return;
    raise();
    activateWindow();
    // Takes the focus itself only if no child has been given it, so an earlier focus_button() call
    // is respected.
    if (focusWidget() == nullptr) setFocus(Qt::OtherFocusReason);
}

// Blocks only rejection: accept() and done() still close a dialog that is not closeable, which is
// how its buttons end it.
void ModalDialog::reject() {
    // Escape arrives here without a close event.
    if (closeable_) QDialog::reject();
}

void ModalDialog::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    paint_panel_border(*this, Colour::TopLevel::DIALOG_BACK);
}

void ModalDialog::closeEvent(QCloseEvent* event) {
    // An ignored close event leaves the window open. Otherwise the base class goes on to reject().
    if (!closeable_) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

}  // namespace torvix

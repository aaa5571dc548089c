/*
 * Builds one editable table row with a name, a value and a revert button for each. The constructor
 * makes the widgets, fills the fields from the stored strings and connects each field's change
 * signal to refresh_buttons, which compares field and stored string. Reverting copies the stored
 * string back into the field, while set_stored replaces the stored side and leaves the typed text
 * alone. The table owns the widgets, so destroying the editor doesn't remove them; discard does,
 * and the row must not be used after it.
 */
#include "client/view/gui/dialogs/variable_editor.hpp"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "client/view/gui/theme.hpp"
#include "client/view/gui/theme_styles.hpp"
#include "client/view/gui/util/qt_strings.hpp"
#include "client/view/gui/widgets/styled_frame.hpp"
#include "client/view/gui/widgets/text_ex.hpp"
#include "client/view/gui/widgets/wrapped_text.hpp"

namespace torvix {

namespace {

QPushButton* make_revert_button(QWidget& cell) {
    auto* layout = new QHBoxLayout(&cell);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* button = new QPushButton(QStringLiteral("Revert"), &cell);
    set_widget_style(*button, Style::Generic::BUTTON);
    // Otherwise Enter pressed in a dialog could trigger a Revert button.
    button->setAutoDefault(false);
    QSizePolicy policy = button->sizePolicy();
    // A hidden button keeps its space, so the columns don't shift as it comes and goes.
    policy.setRetainSizeWhenHidden(true);
    button->setSizePolicy(policy);
    layout->addWidget(button, 0, Qt::AlignCenter | Qt::AlignTop);
    return button;
}

// The cell's background fills the row below a field that is lower than its neighbours.
QWidget* make_field_cell(QWidget& field, QWidget& table) {
    auto* cell = new StyledFrame(std::string(Style::InTable::CELL_FRAME), &table);
    auto* layout = new QVBoxLayout(cell);
    layout->setContentsMargins(0, 0, 0, 0);
    // Adding the field to the layout makes the cell its parent, so deleting the cell deletes the
    // field too.
    layout->addWidget(&field, 0, Qt::AlignTop);
    return cell;
}

}  // namespace

// Members are initialised in the order of their declaration, which matters here: the buttons need
// their cells, and the field cells need their fields.
VariableEditor::VariableEditor(std::string stored_name, std::string stored_value, QWidget& table)
    : stored_name_(std::move(stored_name)),
      stored_value_(std::move(stored_value)),
      name_revert_cell_(new StyledFrame(std::string(Style::InTable::CELL_FRAME), &table)),
      value_revert_cell_(new StyledFrame(std::string(Style::InTable::CELL_FRAME), &table)),
      name_revert_button_(make_revert_button(*name_revert_cell_)),
      value_revert_button_(make_revert_button(*value_revert_cell_)),
      name_field_(new TextEx(std::string(Style::InTable::EDITABLE_TEXT), NAME_WIDTH_IN_CHARACTERS, &table)),
      value_field_(new WrappedText(
          WrappedTextOptions{
              .style = std::string(Style::InTable::EDITABLE_TEXT), .multi_line = true, .width_in_characters = 30},
          &table)),
      name_cell_(make_field_cell(*name_field_, table)),
      value_cell_(make_field_cell(*value_field_, table)) {
    name_field_->setPlainText(to_qstring(stored_name_));
    name_field_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    value_field_->replace_text(stored_value_);
    connections_.push_back(
        QObject::connect(name_field_, &TextEx::text_changed, name_field_, [this] { refresh_buttons(); }));
    connections_.push_back(
        QObject::connect(value_field_, &WrappedText::text_changed, value_field_, [this] { refresh_buttons(); }));
    connections_.push_back(
        QObject::connect(name_revert_button_, &QPushButton::clicked, name_revert_button_, [this] { revert_name(); }));
    connections_.push_back(QObject::connect(value_revert_button_, &QPushButton::clicked, value_revert_button_,
                                            [this] { revert_value(); }));
    // The fields were filled before the signals were connected, so the buttons get their first
    // state here.
    refresh_buttons();
}

VariableEditor::~VariableEditor() {
    // The handlers capture this, and the widgets can outlive the editor, if only until deleteLater
    // takes effect. Disconnecting keeps a late signal from reaching a destroyed object.
    for (const QMetaObject::Connection& connection : connections_) QObject::disconnect(connection);
}

std::string VariableEditor::name() const {
    return name_field_->get_text();
}

std::string VariableEditor::value() const {
    return value_field_->get_text();
}

bool VariableEditor::has_focus() const {
    return name_field_->hasFocus() || value_field_->hasFocus();
}

std::vector<QWidget*> VariableEditor::widgets() const {
    // The outer cells are enough, as fields and buttons are their children. The order must match
    // the columns array in place.
    return {name_revert_cell_, name_cell_, value_cell_, value_revert_cell_};
}

void VariableEditor::place(QGridLayout& grid, int row) {
    const int columns[] = {NAME_REVERT_COLUMN, NAME_COLUMN, VALUE_COLUMN, VALUE_REVERT_COLUMN};
    const std::vector<QWidget*> row_widgets = widgets();
    for (std::size_t index = 0; index < row_widgets.size(); ++index) {
        grid.removeWidget(row_widgets[index]);
        grid.addWidget(row_widgets[index], row, columns[index]);
        // Widgets added to a table already on screen show at once.
        row_widgets[index]->show();
    }
}

void VariableEditor::discard(QGridLayout& grid) {
    for (QWidget* widget : widgets()) {
        grid.removeWidget(widget);
        widget->hide();
        widget->deleteLater();
    }
}

void VariableEditor::set_stored(std::string name, std::string value) {
    stored_name_ = std::move(name);
    stored_value_ = std::move(value);
    refresh_buttons();
}

void VariableEditor::revert_name() {
    name_field_->setPlainText(to_qstring(stored_name_));
    // Focus moves before refresh_buttons hides the clicked button, so Qt needn't pass it on to
    // some other widget.
    name_field_->setFocus(Qt::OtherFocusReason);
    refresh_buttons();
}

void VariableEditor::revert_value() {
    value_field_->replace_text(stored_value_);
    value_field_->setFocus(Qt::OtherFocusReason);
    refresh_buttons();
}

void VariableEditor::refresh_buttons() {
    // Typing a letter after the stored name shows the button; deleting that letter hides it again.
    name_revert_button_->setVisible(name() != stored_name_);
    value_revert_button_->setVisible(value() != stored_value_);
}

}  // namespace torvix

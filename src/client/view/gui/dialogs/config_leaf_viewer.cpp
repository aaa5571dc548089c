/*
 * Builds one row of the settings table and keeps its editor and its two buttons in step with the
 * configuration. The kind, worked out once from the leaf, decides which widget is created, and
 * later reads and writes go by it to reach that widget. Edits by the user and by the buttons both
 * end in a refresh that compares the shown text with the stored and default texts. The
 * configuration is only read here, so an edit stays in the widget until other code collects it.
 * After the stored value changes, the refresh has to be called from outside, as no signal here
 * reports that.
 */
#include "client/view/gui/dialogs/config_leaf_viewer.hpp"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "client/view/gui/theme.hpp"
#include "client/view/gui/theme_styles.hpp"
#include "client/view/gui/util/qt_strings.hpp"
#include "client/view/gui/widgets/styled_frame.hpp"
#include "client/view/gui/widgets/styled_option_menu.hpp"
#include "client/view/gui/widgets/wrapped_text.hpp"
#include "client/view/gui/widgets/wrapping_label.hpp"

namespace torvix {

namespace {

// Protection is tested first, so a protected leaf with a fixed set of values still becomes a
// read-only row.
ConfigLeafViewer::Kind kind_of(const IConfigLeaf& leaf) {
    if (leaf.is_protected()) return ConfigLeafViewer::Kind::PROTECTED;
    if (dynamic_cast<const IConfigSetLeaf*>(&leaf) != nullptr) return ConfigLeafViewer::Kind::CHOICE;
    return ConfigLeafViewer::Kind::TEXT;
}

// A button in a table cell. Hidden, it keeps its room, so the column does not jump.
QPushButton* add_button_cell(QWidget& table, QGridLayout& grid, int row, int column, const QString& text) {
    auto* cell = new StyledFrame(std::string(Style::InTable::CELL_FRAME), &table);
    auto* layout = new QHBoxLayout(cell);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* button = new QPushButton(text, cell);
    set_widget_style(*button, Style::Generic::BUTTON);
    // In a QDialog push buttons are auto-default, so Enter could press one of these while the user
    // is editing.
    button->setAutoDefault(false);
    QSizePolicy policy = button->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    button->setSizePolicy(policy);
    layout->addWidget(button, 0, Qt::AlignCenter);
    grid.addWidget(cell, row, column);
    return button;
}

}  // namespace

ConfigLeafViewer::ConfigLeafViewer(const IConfigLeaf& leaf, const IConfig& config, QWidget& table, QGridLayout& grid,
                                   int row, int depth)
    : leaf_(leaf), config_(config), kind_(kind_of(leaf)) {
    // With 6 spaces per level, a leaf at depth 2 is indented by 12 spaces.
    auto* label = new QLabel(QString(depth * SPACES_PER_DEPTH, QLatin1Char(' ')) + to_qstring(leaf.key_name()), &table);
    set_widget_style(*label, Style::InTable::VALUE_LABEL);
    // Without this QLabel guesses the format, and a name that looks like markup would be rendered
    // as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    grid.addWidget(label, row, LABEL_COLUMN);

    const std::string current = current_value();
    switch (kind_) {
        case Kind::PROTECTED: {
            auto* value = new WrappingLabel(to_qstring(current), std::string(Style::InTable::VALUE_LABEL), &table);
            value->setTextFormat(Qt::PlainText);
            editor_ = value;
            // Spans the value, Revert and Reset columns, since a protected row has no buttons.
            grid.addWidget(value, row, VALUE_COLUMN, 1, 3);
            // Leaves both button pointers null and makes no connections; methods that use the
            // buttons must check the kind first.
            return;
        }
        case Kind::CHOICE: {
            // The reference cast cannot throw: kind_of chose CHOICE because the same cast
            // succeeded.
            const auto& set_leaf = dynamic_cast<const IConfigSetLeaf&>(leaf);
            auto* cell = new StyledFrame(std::string(Style::InTable::CELL_FRAME), &table);
            auto* layout = new QHBoxLayout(cell);
            layout->setContentsMargins(0, 0, 0, 0);
            auto* menu = new StyledOptionMenu(current, set_leaf.list_of_values(),
                                              std::string(Style::InTable::OPTION_MENU), MenuDirection::BELOW, {}, cell);
            layout->addWidget(menu, 0, Qt::AlignLeft);
            editor_ = menu;
            grid.addWidget(cell, row, VALUE_COLUMN);
            // Program changes count too: Revert and Reset set the menu.
            connections_.push_back(
                QObject::connect(menu, &QComboBox::currentIndexChanged, menu, [this] { refresh_buttons(); }));
            break;
        }
        case Kind::TEXT: {
            // The cell's background fills the row below the field when the buttons are higher.
            auto* cell = new StyledFrame(std::string(Style::InTable::CELL_FRAME), &table);
            auto* layout = new QVBoxLayout(cell);
            layout->setContentsMargins(0, 0, 0, 0);
            auto* field = new WrappedText(
                WrappedTextOptions{
                    .style = std::string(Style::InTable::EDITABLE_TEXT), .multi_line = true, .width_in_characters = 30},
                cell);
            // Filled before text_changed is connected, because refresh_buttons uses both buttons
            // and they are created only after this switch.
            field->replace_text(current);
            editor_ = field;
            layout->addWidget(field, 0, Qt::AlignTop);
            grid.addWidget(cell, row, VALUE_COLUMN);
            connections_.push_back(
                QObject::connect(field, &WrappedText::text_changed, field, [this] { refresh_buttons(); }));
            break;
        }
    }
    revert_button_ = add_button_cell(table, grid, row, REVERT_COLUMN, QStringLiteral("Revert"));
    reset_button_ = add_button_cell(table, grid, row, RESET_COLUMN, QStringLiteral("Reset"));
    connections_.push_back(
        QObject::connect(revert_button_, &QPushButton::clicked, revert_button_, [this] { revert(); }));
    connections_.push_back(QObject::connect(reset_button_, &QPushButton::clicked, reset_button_, [this] { reset(); }));
    // Sets the first visibility: a row whose stored value equals the default starts with both
    // buttons hidden.
    refresh_buttons();
}

// The lambdas capture this row, but their context object is a widget, so Qt would drop the
// connections only when the widget dies. Without cutting them here, a late signal would call into
// a destroyed row.
ConfigLeafViewer::~ConfigLeafViewer() {
    // The widgets may outlive this row by a moment while their parent is being torn down.
    for (const QMetaObject::Connection& connection : connections_) QObject::disconnect(connection);
}

// Read afresh on each call and not cached, so Revert and the button checks follow the
// configuration as it is now.
std::string ConfigLeafViewer::current_value() const {
    return leaf_.fetch_value_or_default(config_);
}

// The static cast relies on kind_ and editor_ being set together in the constructor; other kinds
// give null.
StyledOptionMenu* ConfigLeafViewer::option_menu() const {
    return kind_ == Kind::CHOICE ? static_cast<StyledOptionMenu*>(editor_) : nullptr;
}

WrappedText* ConfigLeafViewer::text_field() const {
    return kind_ == Kind::TEXT ? static_cast<WrappedText*>(editor_) : nullptr;
}

std::string ConfigLeafViewer::value() const {
    switch (kind_) {
        case Kind::CHOICE:
            return option_menu()->value();
        case Kind::TEXT:
            return text_field()->get_text();
        case Kind::PROTECTED:
            break;
    }
    return current_value();
}

// Shared by Revert and Reset. The focus goes to the editor because the button just pressed is
// normally hidden by the change.
void ConfigLeafViewer::put_value(const std::string& value) {
    if (kind_ == Kind::PROTECTED) return;
    if (kind_ == Kind::CHOICE) {
        option_menu()->set_value(value);
    } else {
        text_field()->replace_text(value);
    }
    editor_->setFocus(Qt::OtherFocusReason);
    // Called directly as well, since a menu whose index stays the same emits no
    // currentIndexChanged.
    refresh_buttons();
}

void ConfigLeafViewer::revert() {
    put_value(current_value());
}

// Changes only the editor; the stored value stays, so Revert can still bring it back.
void ConfigLeafViewer::reset() {
    put_value(leaf_.default_text());
}

// With stored value b and default a, showing c offers both buttons, showing b only Reset, and
// showing a only Revert. The texts are compared exactly, so an added space counts as a change.
void ConfigLeafViewer::refresh_buttons() {
    if (kind_ == Kind::PROTECTED) return;
    const std::string shown = value();
    revert_button_->setVisible(shown != current_value());
    reset_button_->setVisible(shown != leaf_.default_text());
}

}  // namespace torvix

#pragma once

#include <QMetaObject>
#include <string>
#include <vector>

class QGridLayout;
class QPushButton;
class QWidget;

namespace torvix {

class TextEx;
class WrappedText;

// One row of the variables table: "Revert" for the name, a one-line name field, a wrapping value
// field and "Revert" for the value. Each "Revert" is shown while its field differs from what is
// stored under the row's stored name.
class VariableEditor {
public:
    static constexpr int NAME_REVERT_COLUMN = 0;
    static constexpr int NAME_COLUMN = 1;
    static constexpr int VALUE_COLUMN = 2;
    static constexpr int VALUE_REVERT_COLUMN = 3;
    static constexpr int NAME_WIDTH_IN_CHARACTERS = 20;

    // The widgets are made on the table; the fields start at the stored name and value.
    VariableEditor(std::string stored_name, std::string stored_value, QWidget& table);
    ~VariableEditor();
    VariableEditor(const VariableEditor&) = delete;
    VariableEditor& operator=(const VariableEditor&) = delete;

    [[nodiscard]] const std::string& stored_name() const { return stored_name_; }
    [[nodiscard]] const std::string& stored_value() const { return stored_value_; }
    [[nodiscard]] std::string name() const;
    [[nodiscard]] std::string value() const;
    // True while the name or the value field has the keyboard focus.
    [[nodiscard]] bool has_focus() const;

    [[nodiscard]] TextEx& name_field() const { return *name_field_; }
    [[nodiscard]] WrappedText& value_field() const { return *value_field_; }
    [[nodiscard]] QPushButton& name_revert_button() const { return *name_revert_button_; }
    [[nodiscard]] QPushButton& value_revert_button() const { return *value_revert_button_; }

    // Puts the row's widgets into a row of the grid, taking them out of any earlier one.
    void place(QGridLayout& grid, int row);
    // Takes the widgets out of the grid and deletes them; the editor is discarded after this.
    void discard(QGridLayout& grid);
    // What is stored changed under the row (after a save).
    void set_stored(std::string name, std::string value);

    void revert_name();
    void revert_value();

private:
    [[nodiscard]] std::vector<QWidget*> widgets() const;
    void refresh_buttons();

    std::string stored_name_;
    std::string stored_value_;
    // Owned by the table.
    QWidget* name_revert_cell_;
    QWidget* value_revert_cell_;
    QPushButton* name_revert_button_;
    QPushButton* value_revert_button_;
    TextEx* name_field_;
    WrappedText* value_field_;
    QWidget* name_cell_;
    QWidget* value_cell_;
    std::vector<QMetaObject::Connection> connections_;
};

}  // namespace torvix

#pragma once

#include <QMetaObject>
#include <string>
#include <vector>

#include "common/config/config.hpp"
#include "common/config/config_item.hpp"

class QGridLayout;
class QPushButton;
class QWidget;

namespace torvix {

class StyledOptionMenu;
class WrappedText;

// One row of the settings table: a schema leaf shown read-only when protected, otherwise edited
// by an option menu (a leaf with a fixed set of values) or a wrapping text field, with "Revert"
// (back to the stored value) and "Reset" (back to the default) shown while they would change it.
class ConfigLeafViewer {
public:
    enum class Kind { PROTECTED, CHOICE, TEXT };

    // Columns of the settings table.
    static constexpr int LABEL_COLUMN = 0;
    static constexpr int VALUE_COLUMN = 1;
    static constexpr int REVERT_COLUMN = 2;
    static constexpr int RESET_COLUMN = 3;
    // Labels of rows and sub-headings are indented by their depth in the schema.
    static constexpr int SPACES_PER_DEPTH = 6;

    // Builds the row's widgets into the table's grid; the leaf and the configuration are borrowed.
    ConfigLeafViewer(const IConfigLeaf& leaf, const IConfig& config, QWidget& table, QGridLayout& grid, int row,
                     int depth);
    ~ConfigLeafViewer();
    ConfigLeafViewer(const ConfigLeafViewer&) = delete;
    ConfigLeafViewer& operator=(const ConfigLeafViewer&) = delete;

    [[nodiscard]] Kind kind() const { return kind_; }
    [[nodiscard]] const IConfigLeaf& leaf() const { return leaf_; }
    // The editor's value; a protected row's stored value.
    [[nodiscard]] std::string value() const;
    [[nodiscard]] std::string current_value() const;

    // The label, option menu or text field in the value column.
    [[nodiscard]] QWidget& editor() const { return *editor_; }
    [[nodiscard]] StyledOptionMenu* option_menu() const;
    [[nodiscard]] WrappedText* text_field() const;
    // Null for a protected row.
    [[nodiscard]] QPushButton* revert_button() const { return revert_button_; }
    [[nodiscard]] QPushButton* reset_button() const { return reset_button_; }

    void revert();
    void reset();
    // Shows each button only while pressing it would change the value.
    void refresh_buttons();

private:
    void put_value(const std::string& value);

    const IConfigLeaf& leaf_;
    const IConfig& config_;
    Kind kind_;
    QWidget* editor_ = nullptr;
    QPushButton* revert_button_ = nullptr;
    QPushButton* reset_button_ = nullptr;
    std::vector<QMetaObject::Connection> connections_;
};

}  // namespace torvix

#pragma once

#include <QPointer>
#include <memory>
#include <vector>

#include "client/view/gui/dialogs/config_dialog_save.hpp"
#include "client/view/gui/dialogs/config_leaf_viewer.hpp"
#include "client/view/gui/dialogs/modal_dialog.hpp"
#include "client/view/gui/dialogs/variable_editor.hpp"
#include "client/view/gui/util/datum.hpp"
#include "client/view/gui/util/value_datum.hpp"
#include "common/config/config.hpp"
#include "common/config/config_item.hpp"
#include "common/variables/user_variables.hpp"

class QCheckBox;
class QGridLayout;
class QScrollArea;
class QTabWidget;

namespace torvix {

class DatumBoolVariableBinding;

// Edits the settings (a row per schema leaf), the user variables and the debug-launch flag of
// this run. Nothing but the flag is stored before "Save", which checks the variables, stores every
// setting, saves both files and tells the query panel that the variables changed. Made only on
// the heap; it deletes itself when it closes.
class ConfigDialog : public ModalDialog {
    Q_OBJECT

public:
    static constexpr int WIDTH = 800;
    static constexpr int HEIGHT = 480;

    // Everything given is borrowed and must outlive the dialog.
    ConfigDialog(QWidget* parent, IPersistentConfig& config, const IConfigGroup& config_schema,
                 IPersistentUserVariables& user_variables, Datum& variables_changed, IValueDatum<bool>& debug_launch);
    ~ConfigDialog() override;
    ConfigDialog(const ConfigDialog&) = delete;
    ConfigDialog& operator=(const ConfigDialog&) = delete;

    // Builds and shows the dialog. Null when it was closed while it was being shown.
    static QPointer<ConfigDialog> open(QWidget* parent, IPersistentConfig& config, const IConfigGroup& config_schema,
                                       IPersistentUserVariables& user_variables, Datum& variables_changed,
                                       IValueDatum<bool>& debug_launch);

    [[nodiscard]] QTabWidget& notebook() const { return *notebook_; }
    // The settings rows in table order.
    [[nodiscard]] const std::vector<std::unique_ptr<ConfigLeafViewer>>& leaf_viewers() const { return leaf_viewers_; }
    // The variable rows, top first.
    [[nodiscard]] const std::vector<std::unique_ptr<VariableEditor>>& variable_editors() const {
        return variable_editors_;
    }
    [[nodiscard]] QCheckBox& debug_launch_check_box() const { return *debug_launch_check_box_; }

    // "New": a row at the top named after the first free "new{n}", its value field focused.
    void add_new_variable();
    // "Delete": drops the row whose field has the focus; nothing without one.
    void delete_focused_variable();
    // "Save": logs the steps in a log dialog; closes both when the log holds no warning or error.
    void save();

public slots:
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    [[nodiscard]] QWidget* build_general_tab();
    [[nodiscard]] QWidget* build_variables_tab();
    [[nodiscard]] QWidget* build_diagnostic_tab();
    void add_group_rows(const IConfigGroup& group, QWidget& table, QGridLayout& grid, int depth, int& row);
    void place_variable_rows();
    [[nodiscard]] std::vector<LeafEdit> leaf_edits() const;
    [[nodiscard]] std::vector<VariableRow> variable_rows() const;
    // What is stored changed: the buttons follow it.
    void refresh_after_store();

    IPersistentConfig& config_;
    const IConfigGroup& config_schema_;
    IPersistentUserVariables& user_variables_;
    Datum& variables_changed_;
    IValueDatum<bool>& debug_launch_;

    QTabWidget* notebook_ = nullptr;
    std::vector<std::unique_ptr<ConfigLeafViewer>> leaf_viewers_;
    std::vector<std::unique_ptr<VariableEditor>> variable_editors_;
    QWidget* variables_table_ = nullptr;
    QGridLayout* variables_grid_ = nullptr;
    QScrollArea* variables_scroll_area_ = nullptr;
    QCheckBox* debug_launch_check_box_ = nullptr;
    std::unique_ptr<DatumBoolVariableBinding> debug_launch_binding_;
    // The save log serves events: the dialog stays until it is done.
    bool saving_ = false;
};

}  // namespace torvix

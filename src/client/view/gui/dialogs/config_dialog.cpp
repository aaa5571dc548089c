/*
 * Edits the stored configuration and the user's variables in tabs, with a third tab for a setting
 * that is not saved. The leaf viewers and variable editors hold the pending edits; Save collects
 * them, stores them while a log dialog reports progress, and then either closes both windows or
 * leaves them open to show what went wrong. The debug flag bypasses that path and is bound
 * straight to its datum. Opening a log or prompt can serve events, so saving_ blocks a second save
 * and closing meanwhile, and QPointers detect windows that were deleted.
 */
#include "client/view/gui/dialogs/config_dialog.hpp"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <exception>

#include "client/view/gui/dialogs/log_dialog.hpp"
#include "client/view/gui/dialogs/prompt_dialog.hpp"
#include "client/view/gui/theme.hpp"
#include "client/view/gui/theme_styles.hpp"
#include "client/view/gui/util/datum_bool_variable_binding.hpp"
#include "client/view/gui/util/qt_strings.hpp"
#include "client/view/gui/widgets/log_text.hpp"
#include "client/view/gui/widgets/styled_frame.hpp"
#include "client/view/gui/widgets/text_ex.hpp"
#include "client/view/gui/widgets/wrapped_text.hpp"
#include "client/view/gui/widgets/wrapping_label.hpp"

namespace torvix {

namespace {

// The table's background between the cells draws the grid lines.
constexpr int GRID_LINE_WIDTH = 1;
constexpr int TAB_MARGIN = 4;

constexpr const char* VARIABLES_INTRO =
    "Variables can be used in query expressions as a shortcut. They are prefixed with a '$' and expand in-place.";
constexpr const char* DIAGNOSTIC_INTRO = "These settings do not persist when the application is closed.";
constexpr const char* DEBUG_LAUNCH_DESCRIPTION =
    "When opening a tease, author profile, or author tease list, a dialog will typically popup and disappear if the "
    "launch was successful. Setting this flag will display additional information about the launch attempt and "
    "leave the dialog open.";

// The widgets of one table; they belong to the page through Qt's parents, so this struct can be
// copied and dropped freely.
struct Table {
    // What goes into the page: the scroll area, or the table's holder when it does not scroll.
    QWidget* outer;
    // Null when the table does not scroll, so use outer to place either kind.
    QScrollArea* scroll_area;
    StyledFrame* frame;
    QGridLayout* grid;
};

QLabel* make_label(std::string_view style, const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    set_widget_style(*label, style);
    // Plain text keeps Qt from reading configuration names that contain markup characters as rich
    // text.
    label->setTextFormat(Qt::PlainText);
    return label;
}

// Returns the page without a parent, because addTab takes ownership of it later; layout is an
// output that the caller goes on filling.
StyledFrame* make_page(QVBoxLayout*& layout) {
    auto* page = new StyledFrame(std::string(Style::Generic::FRAME));
    layout = new QVBoxLayout(page);
    layout->setContentsMargins(TAB_MARGIN, TAB_MARGIN, TAB_MARGIN, TAB_MARGIN);
    layout->setSpacing(TAB_MARGIN);
    return page;
}

// A grid on the table background, kept at the top of a scroll area that follows the focus.
Table make_table(QWidget& page, bool scrolls) {
    auto* holder = new StyledFrame(std::string(Style::Generic::FRAME));
    auto* holder_layout = new QVBoxLayout(holder);
    holder_layout->setContentsMargins(0, 0, 0, 0);
    auto* frame = new StyledFrame(std::string(Style::Generic::TABLE_FRAME), holder);
    holder_layout->addWidget(frame);
    // The stretch below the frame takes the spare height, so a short table keeps its rows at their
    // natural size.
    holder_layout->addStretch(1);
    auto* grid = new QGridLayout(frame);
    grid->setContentsMargins(GRID_LINE_WIDTH, GRID_LINE_WIDTH, GRID_LINE_WIDTH, GRID_LINE_WIDTH);
    grid->setSpacing(GRID_LINE_WIDTH);
    if (!scrolls) {
        // The holder was made without a parent: here the page adopts it, while in the scrolling
        // case setWidget gives it to the scroll area.
        holder->setParent(&page);
        return Table{holder, nullptr, frame, grid};
    }
    auto* scroll_area = new QScrollArea(&page);
    scroll_area->setFrameShape(QFrame::NoFrame);
    // The holder follows the width of the viewport, which matters because the horizontal bar is
    // switched off.
    scroll_area->setWidgetResizable(true);
    scroll_area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_area->setWidget(holder);
    return Table{scroll_area, scroll_area, frame, grid};
}

void add_headings(QWidget& table, QGridLayout& grid, std::initializer_list<std::pair<const char*, int>> headings) {
    int column = 0;
    for (const auto& [text, span] : headings) {
        grid.addWidget(make_label(Style::InTable::HEADER_LABEL, QString::fromUtf8(text), &table), 0, column, 1, span);
        // Moving on by the span keeps later headings aligned: spans 1, 1 and 2 put the headings at
        // columns 0, 1 and 2, the last one covering column 3 as well.
        column += span;
    }
}

}  // namespace

ConfigDialog::ConfigDialog(QWidget* parent, IPersistentConfig& config, const IConfigGroup& config_schema,
                           IPersistentUserVariables& user_variables, Datum& variables_changed,
                           IValueDatum<bool>& debug_launch)
    : ModalDialog(parent, ModalDialogOptions{.width = WIDTH, .height = HEIGHT, .title = "Configuration"}),
      config_(config),
      config_schema_(config_schema),
      user_variables_(user_variables),
      variables_changed_(variables_changed),
      debug_launch_(debug_launch) {
    // Qt deletes the dialog on closing, so it has to be created with new, as open does.
    setAttribute(Qt::WA_DeleteOnClose);
    notebook_ = new QTabWidget(&content_frame());
    notebook_->setObjectName(QStringLiteral("config_notebook"));
    set_widget_style(*notebook_, Style::Generic::NOTEBOOK);
    auto* layout = new QVBoxLayout(&content_frame());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(notebook_);
    // The tabs are built once, from the values held at this moment. Each build function also fills
    // the members that saving reads later.
    notebook_->addTab(build_general_tab(), QStringLiteral("General"));
    notebook_->addTab(build_variables_tab(), QStringLiteral("Variables"));
    notebook_->addTab(build_diagnostic_tab(), QStringLiteral("Diagnostic"));

    // Cancel drops the pending leaf and variable edits by closing; a changed debug flag has
    // already been applied and stays.
    add_button(QStringLiteral("Cancel"), 0, [this] { reject(); });
    add_button(QStringLiteral("Save"), 1, [this] { save(); });
}

ConfigDialog::~ConfigDialog() = default;

QPointer<ConfigDialog> ConfigDialog::open(QWidget* parent, IPersistentConfig& config, const IConfigGroup& config_schema,
                                          IPersistentUserVariables& user_variables, Datum& variables_changed,
                                          IValueDatum<bool>& debug_launch) {
    // The QPointer turns null if the dialog is closed and deleted while it is being presented, so
    // callers must test the result.
    QPointer<ConfigDialog> dialog =
        new ConfigDialog(parent, config, config_schema, user_variables, variables_changed, debug_launch);
    dialog->present();
    return dialog;
}

QWidget* ConfigDialog::build_general_tab() {
    QVBoxLayout* layout = nullptr;
    StyledFrame* page = make_page(layout);
    const Table table = make_table(*page, true);
    table.scroll_area->setObjectName(QStringLiteral("general_scroll_area"));
    table.frame->setObjectName(QStringLiteral("general_table"));
    layout->addWidget(table.scroll_area);
    add_headings(*table.frame, *table.grid, {{"Config Item", 1}, {"Value", 1}, {"Status", 2}});
    table.grid->setColumnStretch(ConfigLeafViewer::VALUE_COLUMN, 1);
    // Row 0 holds the headings.
    int row = 1;
    add_group_rows(config_schema_, *table.frame, *table.grid, 0, row);
    return page;
}

// Adds a group's own leaves first and then its child groups, each under a heading. row is passed
// by reference so that numbering runs on through the recursion, while depth belongs to each level.
// With two leaves and one child group of one leaf, the leaves take rows 1 and 2, the heading row 3
// and the child's leaf row 4.
void ConfigDialog::add_group_rows(const IConfigGroup& group, QWidget& table, QGridLayout& grid, int depth, int& row) {
    for (const IConfigLeaf* leaf : group.list_of_child_leaves()) {
        leaf_viewers_.push_back(std::make_unique<ConfigLeafViewer>(*leaf, config_, table, grid, row++, depth));
    }
    // A heading is indented at its parent's depth and its leaves one level deeper; the group
    // passed in first has no heading of its own.
    const QString indent(depth * ConfigLeafViewer::SPACES_PER_DEPTH, QLatin1Char(' '));
    for (const IConfigGroup* child : group.list_of_child_groups()) {
        QLabel* heading = make_label(Style::InTable::SUB_HEADER_LABEL, indent + to_qstring(child->key_name()), &table);
        grid.addWidget(heading, row++, 0, 1, 4);
        add_group_rows(*child, table, grid, depth + 1, row);
    }
}

QWidget* ConfigDialog::build_variables_tab() {
    QVBoxLayout* layout = nullptr;
    StyledFrame* page = make_page(layout);
    auto* intro =
        new WrappingLabel(QString::fromUtf8(VARIABLES_INTRO), std::string(Style::OnDialog::DETAIL_LABEL), page);
    layout->addWidget(intro);

    const Table table = make_table(*page, true);
    variables_scroll_area_ = table.scroll_area;
    variables_scroll_area_->setObjectName(QStringLiteral("variables_scroll_area"));
    variables_table_ = table.frame;
    variables_table_->setObjectName(QStringLiteral("variables_table"));
    variables_grid_ = table.grid;
    layout->addWidget(variables_scroll_area_, 1);
    add_headings(*table.frame, *table.grid, {{"Status", 1}, {"Name", 1}, {"Value", 1}, {"Status", 1}});
    variables_grid_->setColumnStretch(VariableEditor::VALUE_COLUMN, 1);
    // The editors start from the stored variables, and from here on the list of editors is what
    // Save writes.
    for (const auto& [name, value] : user_variables_.get_list_of_variables()) {
        variable_editors_.push_back(std::make_unique<VariableEditor>(name, value, *variables_table_));
    }
    place_variable_rows();

    auto* buttons = new QHBoxLayout();
    buttons->addStretch(1);
    // The lambda copies the pointers it captures; the member function pointer is stored in each
    // button's connection and called on this dialog.
    const auto add_row_button = [this, page, buttons](const QString& text, void (ConfigDialog::*command)()) {
        auto* button = new QPushButton(text, page);
        set_widget_style(*button, Style::Generic::BUTTON);
        // Keeps Return in a field from pressing one of these buttons as the dialog's default.
        button->setAutoDefault(false);
        // The focus stays in the row that "Delete" acts on.
        button->setFocusPolicy(Qt::NoFocus);
        connect(button, &QPushButton::clicked, this, [this, command] { (this->*command)(); });
        buttons->addWidget(button);
    };
    add_row_button(QStringLiteral("Delete"), &ConfigDialog::delete_focused_variable);
    add_row_button(QStringLiteral("New"), &ConfigDialog::add_new_variable);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    return page;
}

QWidget* ConfigDialog::build_diagnostic_tab() {
    QVBoxLayout* layout = nullptr;
    StyledFrame* page = make_page(layout);
    layout->addWidget(
        new WrappingLabel(QString::fromUtf8(DIAGNOSTIC_INTRO), std::string(Style::OnDialog::DETAIL_LABEL), page));
    // This table does not scroll, so its scroll_area is null and the layout takes outer.
    const Table table = make_table(*page, false);
    table.frame->setObjectName(QStringLiteral("diagnostic_table"));
    layout->addWidget(table.outer, 1);
    add_headings(*table.frame, *table.grid, {{"Setting", 1}, {"Description", 1}});
    table.grid->setColumnStretch(1, 1);

    auto* cell = new StyledFrame(std::string(Style::InTable::CELL_FRAME), table.frame);
    auto* cell_layout = new QVBoxLayout(cell);
    cell_layout->setContentsMargins(0, 0, 0, 0);
    debug_launch_check_box_ = new QCheckBox(QStringLiteral("Debug launch"), cell);
    debug_launch_check_box_->setObjectName(QStringLiteral("debug_launch_check_box"));
    set_widget_style(*debug_launch_check_box_, Style::InTable::CHECKBOX);
    cell_layout->addWidget(debug_launch_check_box_, 0, Qt::AlignTop);
    cell_layout->addStretch(1);
    table.grid->addWidget(cell, 1, 0);
    table.grid->addWidget(new WrappingLabel(QString::fromUtf8(DEBUG_LAUNCH_DESCRIPTION),
                                            std::string(Style::InTable::VALUE_LABEL), table.frame),
                          1, 1);
    // Applies at once, also without "Save".
    debug_launch_binding_ = std::make_unique<DatumBoolVariableBinding>(debug_launch_, *debug_launch_check_box_);
    return page;
}

// Must run after each insertion or removal, since an editor's grid row follows from its position
// in the list.
void ConfigDialog::place_variable_rows() {
    QWidget* previous = nullptr;
    for (std::size_t index = 0; index < variable_editors_.size(); ++index) {
        VariableEditor& editor = *variable_editors_[index];
        // The first editor goes to row 1, below the headings.
        editor.place(*variables_grid_, static_cast<int>(index) + 1);
        // Tab walks the rows from the top, also after rows were inserted there.
        if (previous != nullptr) QWidget::setTabOrder(previous, &editor.name_field());
        // Each call links just two fields, so the chain is built in order: name to value, then
        // that value to the next row's name.
        QWidget::setTabOrder(&editor.name_field(), &editor.value_field());
        previous = &editor.value_field();
    }
}

// Adds a row at the top under an unused name and puts the focus in its value field. Nothing is
// stored until Save.
void ConfigDialog::add_new_variable() {
    std::vector<std::string> names;
    // The names come from the rows as edited, so a name typed but not yet saved counts as taken.
    for (const auto& editor : variable_editors_) names.push_back(editor->name());
    std::string name = next_new_variable_name(names);
    // A variable deleted in the dialog is still stored until Save, so the new name can match one;
    // the row then starts with that stored value, and otherwise with an empty one.
    std::string stored_value = user_variables_.try_retrieve(name).value_or(std::string());
    variable_editors_.insert(
        variable_editors_.begin(),
        std::make_unique<VariableEditor>(std::move(name), std::move(stored_value), *variables_table_));
    place_variable_rows();
    variable_editors_.front()->value_field().setFocus(Qt::OtherFocusReason);
    variables_scroll_area_->verticalScrollBar()->setValue(0);
}

// Removes the row that has the focus and does nothing when no row has it. The stored variable
// stays until Save passes on the remaining rows.
void ConfigDialog::delete_focused_variable() {
    for (auto it = variable_editors_.begin(); it != variable_editors_.end(); ++it) {
        if (!(*it)->has_focus()) continue;
        // The focus goes to the list, not on to the next row's field or a button: another
        // press of Delete, Space or Return then removes nothing more.
        variables_scroll_area_->setFocus(Qt::OtherFocusReason);
        (*it)->discard(*variables_grid_);
        // Erasing invalidates the iterator, so the loop must end with this row.
        variable_editors_.erase(it);
        place_variable_rows();
        return;
    }
}

std::vector<LeafEdit> ConfigDialog::leaf_edits() const {
    std::vector<LeafEdit> edits;
    for (const auto& viewer : leaf_viewers_) {
        // Protected leaves are left out, so saving receives no edit for them.
        if (viewer->kind() != ConfigLeafViewer::Kind::PROTECTED) edits.push_back({&viewer->leaf(), viewer->value()});
    }
    return edits;
}

std::vector<VariableRow> ConfigDialog::variable_rows() const {
    std::vector<VariableRow> rows;
    for (const auto& editor : variable_editors_) rows.push_back({editor->name(), editor->value()});
    return rows;
}

// Tells the rows what is stored now, so that their status is measured against the new values and
// not those from before the save.
void ConfigDialog::refresh_after_store() {
    for (const auto& viewer : leaf_viewers_) viewer->refresh_buttons();
    for (const auto& editor : variable_editors_) {
        const std::string name = editor->name();
        // A name that the store does not hold is compared with an empty value.
        editor->set_stored(name, user_variables_.try_retrieve(name).value_or(std::string()));
    }
}

// Stores the edits with a log window open. A clean run closes the log and this dialog; warnings,
// errors or a failure keep the dialog open. Control can return from the calls below after this
// object has been deleted, so self is tested before members are used again.
void ConfigDialog::save() {
    if (saving_) return;
    // The rows are read before the log serves any event.
    const std::vector<LeafEdit> edits = leaf_edits();
    const std::vector<VariableRow> rows = variable_rows();
    // Set before the log opens, because a second Save or a close request could arrive while it is
    // being shown.
    saving_ = true;
    const QPointer<ConfigDialog> self(this);
    QPointer<LogDialog> log = LogDialog::open(this, "Save Configuration");
    // The object is gone, so not even saving_ may be reset.
    if (!self) return;
    bool close_all = false;
    // If the log was closed while opening, nothing is stored: the flag is reset and the edits
    // remain for another try.
    if (log != nullptr) {
        LogText& text = log->log_text();
        try {
            // On a false result the rows keep their old status and no change is announced; the
            // log's own warnings and errors then decide whether the windows stay open.
            if (store_configuration(
                    config_, edits, user_variables_, rows,
                    SavePrinters{text.normal_printer(), text.warning_printer(), text.error_printer()})) {
                if (!self) return;
                refresh_after_store();
                // Announced after the store has succeeded, so listeners that read the variables
                // find the new ones.
                variables_changed_.notify();
            }
        } catch (const std::exception& failure) {
            // The edits stay in the dialog, so the user can try again.
            if (!self) return;
            // The log may have been closed during the save, so it is tested separately from the
            // dialog; the prompt reports the failure in either case.
            if (log != nullptr)
                log->log_text().error_printer().writeln(std::string("Unable to save: ") + failure.what());
            PromptDialog::open(this, PromptDialogOptions{.icon = PromptDialog::Icon::ERROR,
                                                         .headline = "Unable to save configuration",
                                                         .detail = failure.what(),
                                                         .title = "Save Error"});
            if (!self) return;
        }
        if (log != nullptr) {
            // With something to read, the log gets its button and stays until the user dismisses
            // it.
            if (log->log_text().any_warnings_or_errors()) {
                log->show_okay_button();
            } else {
                log->close();
                close_all = true;
            }
        }
    }
    // Cleared before close, because closeEvent ignores the request while saving_ is set.
    saving_ = false;
    if (close_all) close();
}

// The Cancel button and the Escape key arrive here, and both do nothing during a save.
void ConfigDialog::reject() {
    if (!saving_) ModalDialog::reject();
}

// Requests from the window's close button come this way, so the guard in reject is needed here
// too.
void ConfigDialog::closeEvent(QCloseEvent* event) {
    if (saving_) {
        event->ignore();
        return;
    }
    ModalDialog::closeEvent(event);
}

}  // namespace torvix

/*
 * Ties the result list, the selection and the sort keys, which are shared with the rest of the
 * program as observable values, to the table's model, column layout and view. User actions mostly
 * write to those values, and the listeners then update the widgets, so a change made elsewhere
 * takes the same path. Column widths come from the headings and from the rows that have been in
 * view: rows are measured as they appear, the layout fits the columns, and the result is applied
 * to the header sections. Callbacks get matches from a list held locally, since they may replace
 * the current one.
 */
#include "client/view/gui/panels/table_list_panel.hpp"

#include <QApplication>
#include <QFileDialog>
#include <QMenu>
#include <QScrollBar>
#include <QVBoxLayout>

#include <system_error>

#include "client/output/csv_results.hpp"
#include "client/view/gui/dialogs/prompt_dialog.hpp"
#include "client/view/gui/panels/table_list_header.hpp"
#include "client/view/gui/panels/table_list_model.hpp"
#include "client/view/gui/panels/table_list_view.hpp"
#include "client/view/gui/util/qt_strings.hpp"
#include "client/view/gui/widgets/focus_mark.hpp"
#include "common/output/print/capturing_printer.hpp"
#include "common/util/file_io.hpp"

namespace torvix {
namespace {

// Empty when the dialog is cancelled. The path is built from UTF-16 so that names outside the
// platform's narrow encoding survive.
std::optional<std::filesystem::path> ask_csv_save_path(QWidget* parent) {
    const QString chosen = QFileDialog::getSaveFileName(parent, "Export Results as CSV", "torvix-results.csv",
                                                        "CSV files (*.csv);;All files (*)");
    if (chosen.isEmpty()) return std::nullopt;
    return std::filesystem::path(chosen.toStdU16String());
}

}  // namespace

TableListPanel::TableListPanel(QWidget* parent, IValueDatum<TeaseMatchList>& list_of_tease_matches,
                               IValueDatum<std::optional<int>>& selected_tease_index, const ITeaseMatchSorter& sorter,
                               IValueDatum<std::vector<OrderedSortKey>>& list_of_active_sort_keys,
                               OpenTeaseCommand open_tease, PopupTeaseMenuCallback popup_tease_menu,
                               CopyTeaseCommand copy_tease)
    : QFrame(parent),
      list_of_tease_matches_(list_of_tease_matches),
      selected_tease_index_(selected_tease_index),
      sorter_(sorter),
      list_of_active_sort_keys_(list_of_active_sort_keys),
      open_tease_(std::move(open_tease)),
      popup_tease_menu_(std::move(popup_tease_menu)),
      copy_tease_(std::move(copy_tease)),
      painter_(qApp->devicePixelRatio()),
      model_(new TableListModel(this)),
      view_(new TableListView(painter_, column_layout_, *model_, this)) {
    setObjectName("table_list_panel");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(view_);
    new FocusMark(*view_);

    TableListHeader& header = view_->header();
    connect(&header, &TableListHeader::heading_clicked, this, [this](int content_x) {
        // A click beside the columns finds none and is ignored.
        if (const std::optional<int> column = column_layout_.column_at(content_x)) sort_by_column(*column);
    });
    connect(&header, &TableListHeader::heading_menu_requested, this,
            [this](QPoint global_position) { make_column_menu()->popup(global_position); });
    connect(view_, &TableListView::row_clicked, this, &TableListPanel::select_row);
    connect(view_, &TableListView::row_double_clicked, this, &TableListPanel::open_row);
    connect(view_, &TableListView::row_menu_requested, this, &TableListPanel::popup_row_menu);
    connect(view_, &TableListView::view_moved, this, &TableListPanel::draw_rows_in_view);
    connect(view_, &TableListView::key_command_requested, this, &TableListPanel::on_key_command);

    // The listeners capture this, so the destructor has to remove them. They are added only after
    // the view exists and its signals are connected, as their handlers use both.
    list_listener_ = make_new_value_listener<TeaseMatchList>([this](const TeaseMatchList& list) { show_list(list); });
    selection_listener_ = make_new_value_listener<std::optional<int>>(
        [this](const std::optional<int>& selected_index) { show_selection(selected_index); });
    sort_keys_listener_ = make_basic_listener([this] { redraw_headings(); });
    list_of_tease_matches_.add_new_value_listener(list_listener_, true);
    selected_tease_index_.add_new_value_listener(selection_listener_, true);
    list_of_active_sort_keys_.add_listener(sort_keys_listener_);
}

TableListPanel::~TableListPanel() {
    // The view outlives this destructor's body as a child; its signals must not reach a half-destroyed panel.
    disconnect(view_, nullptr, this, nullptr);
    disconnect(&view_->header(), nullptr, this, nullptr);
    list_of_tease_matches_.remove_listener(list_listener_);
    selected_tease_index_.remove_listener(selection_listener_);
    list_of_active_sort_keys_.remove_listener(sort_keys_listener_);
}

// Sums the spans of all columns before this one and then steps over the line at its own start.
// With spans of 50 and 80 and a line of 1, the third column's content starts at 131. Hidden
// columns are summed too, so their span must be 0 for this to agree with the header.
int TableListPanel::column_left(int column) const {
    int left = 0;
    for (int other = 0; other < column; ++other) left += column_layout_.span(other);
    return column == column_layout_.first_visible_column() ? left : left + TableColumnLayout::LINE_WIDTH;
}

// The model comes first because the later steps read rows from it. Widths and measured rows belong
// to the old list: without the reset, new rows with the same numbers would pass as measured and
// their widths would be missed.
void TableListPanel::show_list(const TeaseMatchList& list_of_tease_matches) {
    model_->set_list(list_of_tease_matches);
    column_layout_.clear_widths();
    measured_rows_ = {};
    // Headings first: scrolling to the top draws rows, which fits widths against the headings.
    redraw_headings();
    view_->horizontalScrollBar()->setValue(0);
    view_->verticalScrollBar()->setValue(0);
    // Needed even after the scrolling above, since a scroll bar already at 0 reports no change and
    // no rows would be measured.
    draw_rows_in_view();
    view_->set_selected_row(selected_tease_index_.get());
    view_->viewport()->update();
}

// An empty selection clears the mark and leaves the scroll position alone.
void TableListPanel::show_selection(const std::optional<int>& selected_index) {
    if (selected_index) bring_into_view(*selected_index);
    view_->set_selected_row(selected_index);
}

// Rows outside the list are ignored, and a row already fully in view causes no scrolling. Any
// other row is centred, which shows its neighbours on both sides.
void TableListPanel::bring_into_view(int row) {
    const int row_count = model_->row_count();
    if (row < 0 || row >= row_count) return;
    QScrollBar& bar = *view_->verticalScrollBar();
    const int height = view_->viewport()->height();
    if (geometry().rows_fully_in_view(bar.value(), height, row_count).contains(row)) return;
    // setValue() clamps to the bar's current range, so a range left from a shorter list would stop
    // the scrolling too early.
    view_->update_scroll_ranges();
    bar.setValue(geometry().centred_top(row, row_count, height));
}

// Sorting changes heading widths because a sorted heading is drawn in bold, so the visible columns
// are measured again before the keys reach the header. Hidden columns are skipped and get their
// width when refit_columns() runs after they are shown.
void TableListPanel::redraw_headings() {
    const auto& columns = table_list_columns();
    const std::vector<OrderedSortKey>& keys = list_of_active_sort_keys_.get();
    for (int column = 0; column < TABLE_COLUMN_COUNT; ++column) {
        if (!column_layout_.is_visible(column)) continue;
        const bool is_sorted = sorted_ascending(columns[column], keys).has_value();
        column_layout_.set_heading_width(column, painter_.heading_width(columns[column], is_sorted));
    }
    view_->header().set_active_sort_keys(keys);
    apply_column_widths();
}

// Measures only rows that have newly come into view. After rows 10 to 30, scrolling to 12 to 32
// measures just 31 and 32. Only the latest range is remembered, so a row that left the view is
// measured again when it returns.
void TableListPanel::draw_rows_in_view() {
    const int row_count = model_->row_count();
    const TableRowRange rows =
        geometry().rows_in_view(view_->verticalScrollBar()->value(), view_->viewport()->height(), row_count);
    for (int row = rows.first; row <= rows.last; ++row) {
        // Rows that stayed in view have been measured already.
        if (measured_rows_.contains(row)) continue;
        for (int column = 0; column < TABLE_COLUMN_COUNT; ++column) {
            if (!column_layout_.is_visible(column)) continue;
            column_layout_.record_content_width(column, painter_.cell_width(model_->cell(row, column)));
        }
    }
    // Stored before the widths are applied, so that if the new scroll ranges move the view and
    // call this method again, these rows already count as measured.
    measured_rows_ = rows;
    if (!column_layout_.needs_fit()) return;
    column_layout_.fit();
    apply_column_widths();
}

// Used after the set of visible columns changes. The measured rows are forgotten because cells of
// hidden columns were never measured, and the fit is made whether or not the layout asks for one.
void TableListPanel::refit_columns() {
    measured_rows_ = {};
    redraw_headings();
    draw_rows_in_view();
    column_layout_.fit();
    apply_column_widths();
}

void TableListPanel::apply_column_widths() {
    TableListHeader& header = view_->header();
    for (int column = 0; column < TABLE_COLUMN_COUNT; ++column) {
        const bool visible = column_layout_.is_visible(column);
        header.setSectionHidden(column, !visible);
        if (visible) header.resizeSection(column, column_layout_.span(column));
    }
    // Follows the resizing, so that the scroll ranges are worked out with the new sections in
    // place.
    view_->update_scroll_ranges();
    header.viewport()->update();
    view_->viewport()->update();
}

// The clicked heading and the current keys give the new keys; no result means the click changes
// nothing. Storing the new list at the end lets the list listener refill the table.
void TableListPanel::sort_by_column(int column) {
    const std::optional<std::vector<OrderedSortKey>> keys =
        sort_keys_after_heading_click(table_list_columns().at(column), list_of_active_sort_keys_.get());
    if (!keys) return;
    list_of_active_sort_keys_.set(*keys);
    redraw_headings();
    // The selection is an index, which would point at a different tease once the order changes.
    selected_tease_index_.set(std::nullopt);
    // Keep the old list alive while the sorter reads it.
    const TeaseMatchList current = list_of_tease_matches_.get();
    list_of_tease_matches_.set(make_tease_match_list(sorter_.sort(*current, *keys)));
}

QMenu* TableListPanel::make_column_menu() {
    auto* menu = new QMenu(this);
    menu->setObjectName("table_column_menu");
    // Every request builds a new menu, which deletes itself on closing and would otherwise pile up
    // under the panel.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setTearOffEnabled(false);
    column_layout_.take_default_choices();
    menu->addAction("Reset columns to default", this, [this] {
        column_layout_.reset_to_default();
        refit_columns();
    });
    menu->addAction("Export Results as CSV\u2026", this, [this] { export_results_asking_where(); });
    menu->addSeparator();
    const auto& columns = table_list_columns();
    for (int column = 0; column < TABLE_COLUMN_COUNT; ++column) {
        QAction* action = menu->addAction(to_qstring(columns[column].name));
        action->setCheckable(true);
        // Set before the signal is connected, so that the initial tick does not count as a user's
        // change and refit the columns.
        action->setChecked(column_layout_.is_visible(column));
        connect(action, &QAction::toggled, this, [this, column](bool checked) {
            column_layout_.set_visible(column, checked);
            refit_columns();
        });
    }
    return menu;
}

// Returns nothing on success and the system's error message on failure. It writes the whole list,
// not just the rows in view, but only the visible columns, in table order. Exceptions other than
// std::system_error pass through to the caller.
std::optional<std::string> TableListPanel::export_results_as_csv(const std::filesystem::path& path) const {
    std::vector<std::string> shown;
    const auto& columns = table_list_columns();
    for (int column = 0; column < TABLE_COLUMN_COUNT; ++column) {
        if (column_layout_.is_visible(column)) shown.emplace_back(columns[column].name);
    }
    CapturingPrinter printer;
    const TeaseMatchList list = list_of_tease_matches_.get();
    write_results_as_csv(*list, printer, shown);
    try {
        write_file_atomically(path, printer.text());
    } catch (const std::system_error& error) {
        return error.code().message();
    }
    return std::nullopt;
}

void TableListPanel::export_results_asking_where() {
    // A path source that has been set replaces the file dialog. A cancelled choice ends the export
    // without a message.
    const std::optional<std::filesystem::path> path = ask_save_path_ ? ask_save_path_() : ask_csv_save_path(this);
    if (!path) return;
    if (const std::optional<std::string> failure = export_results_as_csv(*path)) {
        PromptDialog::open(this, PromptDialogOptions{PromptDialog::Icon::ERROR, "Export failed",
                                                     "Unable to write " + path->string() + ": " + *failure,
                                                     "Export Results", PromptDialog::Buttons::OKAY});
    }
}

// Only stores the index; the view follows through the selection listener.
void TableListPanel::select_row(int row) {
    selected_tease_index_.set(row);
}

void TableListPanel::popup_row_menu(int row, QPoint global_position) {
    // The callback may replace the list; the match must outlive it.
    const TeaseMatchList list = model_->list();
    if (row >= static_cast<int>(list->size())) return;
    // Selected before the menu opens, so that the marked row is the one the menu acts on.
    select_row(row);
    if (popup_tease_menu_) {
        popup_tease_menu_(view_, global_position.x(), global_position.y(), (*list)[row], PopupOrigin::LIST_ROW);
    }
}

void TableListPanel::on_key_command(ListKeyCommand command) {
    const int row_count = model_->row_count();
    std::optional<int> selected = selected_tease_index_.get();
    // An index outside the current list counts as no selection, so the commands below can use it
    // without further checks.
    if (selected && (*selected < 0 || *selected >= row_count)) selected.reset();
    const int top = view_->verticalScrollBar()->value();
    const int height = view_->viewport()->height();
    if (is_move(command)) {
        // Whole rows only: a height of 250 with rows of 20 makes a page of 12.
        const int page = height / geometry().row_height();
        const TableRowRange in_view = geometry().rows_fully_in_view(top, height, row_count);
        const std::optional<int> row = moved_selection(command, selected, row_count, page, in_view.first);
        if (!row) return;
        // Scrolled first, so that the new selection is already in view and is not centred.
        scroll_into_view(*row);
        select_row(*row);
        return;
    }
    // Opening, the menu and copying all act on a selected row.
    if (!selected) return;
    switch (command) {
        case ListKeyCommand::OPEN:
            open_row(*selected);
            break;
        case ListKeyCommand::MENU: {
            scroll_into_view(*selected);
            // The menu opens over the row's start, as near to it as a pointer would be.
            const int middle = *selected * geometry().row_height() + geometry().row_height() / 2;
            const QPoint at(TableListGeometry::CELL_PADDING_LEFT * 4, middle - view_->verticalScrollBar()->value());
            popup_row_menu(*selected, view_->viewport()->mapToGlobal(at));
            break;
        }
        case ListKeyCommand::COPY: {
            const TeaseMatchList list = model_->list();
            if (copy_tease_) copy_tease_((*list)[static_cast<std::size_t>(*selected)], PopupOrigin::LIST_ROW);
            break;
        }
        default:
            break;
    }
}

// Unlike bring_into_view(), this does not centre the row; the new top is worked out from the row's
// edges and the current position. The line under the row is left out: with a height of 20 and a
// line of 1, row 5 spans 100 to 119.
void TableListPanel::scroll_into_view(int row) {
    view_->update_scroll_ranges();
    QScrollBar& bar = *view_->verticalScrollBar();
    const int row_top = row * geometry().row_height();
    const int row_bottom = row_top + geometry().row_height() - TableListGeometry::LINE_WIDTH;
    bar.setValue(view_top_showing(row_top, row_bottom, bar.value(), view_->viewport()->height()));
}

// A row past the end is ignored, as the list may have become shorter. The local copy keeps the
// tease alive while the callback runs.
void TableListPanel::open_row(int row) {
    const TeaseMatchList list = model_->list();
    if (row >= static_cast<int>(list->size())) return;
    if (open_tease_) open_tease_((*list)[row].tease());
}

}  // namespace torvix

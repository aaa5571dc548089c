#pragma once

#include <QFrame>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/database/tease.hpp"
#include "client/util/tease_match_sorter.hpp"
#include "client/view/gui/panels/table_column_layout.hpp"
#include "client/view/gui/panels/table_list_geometry.hpp"
#include "client/view/gui/panels/table_list_painter.hpp"
#include "client/view/gui/popup_menu_callbacks.hpp"
#include "client/view/gui/tease_match_list.hpp"
#include "client/view/gui/util/datum_listener.hpp"
#include "client/view/gui/util/value_datum.hpp"
#include "client/view/gui/widgets/list_keys.hpp"

class QMenu;

namespace torvix {

class TableListModel;
class TableListView;

// The result list as a table: one row per match, one column per property, only the rows in
// view drawn, widths fitted to what has been shown. A heading click sorts the whole result; a
// right click on the headings chooses the columns. The list, the selected row and the sort
// order are shared with the other panels through the given values. The table takes the keyboard
// focus: the arrows, page keys, Home and End move the selection, Return opens, the Menu key pops
// the menu up and the copy key copies the row.
class TableListPanel final : public QFrame {
    Q_OBJECT

public:
    // The values and the sorter are borrowed and must outlive the panel.
    TableListPanel(QWidget* parent, IValueDatum<TeaseMatchList>& list_of_tease_matches,
                   IValueDatum<std::optional<int>>& selected_tease_index, const ITeaseMatchSorter& sorter,
                   IValueDatum<std::vector<OrderedSortKey>>& list_of_active_sort_keys, OpenTeaseCommand open_tease,
                   PopupTeaseMenuCallback popup_tease_menu, CopyTeaseCommand copy_tease = {});
    ~TableListPanel() override;
    TableListPanel(const TableListPanel&) = delete;
    TableListPanel& operator=(const TableListPanel&) = delete;

    // Sorts the whole result by the column, as a click on its heading does.
    void sort_by_column(int column);
    // The column chooser, built unshown; it deletes itself when closed. It also exports the
    // results as CSV.
    [[nodiscard]] QMenu* make_column_menu();

    // Asks where "Export Results as CSV..." should write; nothing when the user cancels. A save
    // dialog unless replaced.
    using SavePathAsker = std::function<std::optional<std::filesystem::path>()>;
    void set_save_path_asker(SavePathAsker asker) { ask_save_path_ = std::move(asker); }
    // Writes every match of the result, with the columns shown in their order, as CSV; the
    // system's reason when the file could not be written.
    [[nodiscard]] std::optional<std::string> export_results_as_csv(const std::filesystem::path& path) const;

    [[nodiscard]] TableListView& view() const { return *view_; }
    [[nodiscard]] const TableColumnLayout& column_layout() const { return column_layout_; }
    [[nodiscard]] const TableListGeometry& geometry() const { return painter_.geometry(); }
    // The content x where the column's cell begins (after the line before it), scrolling ignored.
    [[nodiscard]] int column_left(int column) const;

private:
    void show_list(const TeaseMatchList& list_of_tease_matches);
    void show_selection(const std::optional<int>& selected_index);
    void bring_into_view(int row);
    void redraw_headings();
    void draw_rows_in_view();
    void refit_columns();
    void apply_column_widths();
    void select_row(int row);
    void popup_row_menu(int row, QPoint global_position);
    void export_results_asking_where();
    void open_row(int row);
    void on_key_command(ListKeyCommand command);
    // Scrolls as little as needed for the whole row to be in view.
    void scroll_into_view(int row);

    IValueDatum<TeaseMatchList>& list_of_tease_matches_;
    IValueDatum<std::optional<int>>& selected_tease_index_;
    const ITeaseMatchSorter& sorter_;
    IValueDatum<std::vector<OrderedSortKey>>& list_of_active_sort_keys_;
    OpenTeaseCommand open_tease_;
    PopupTeaseMenuCallback popup_tease_menu_;
    CopyTeaseCommand copy_tease_;
    SavePathAsker ask_save_path_;

    TableListPainter painter_;
    TableColumnLayout column_layout_;
    TableListModel* model_;
    TableListView* view_;
    // The rows whose widths have been taken since the last new list or column change.
    TableRowRange measured_rows_;

    NewValueListener<TeaseMatchList> list_listener_;
    NewValueListener<std::optional<int>> selection_listener_;
    BasicListener sort_keys_listener_;
};

}  // namespace torvix

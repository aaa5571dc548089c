/*
 * Holds the match list behind the table and builds each cell the first time it is asked for,
 * keeping it in a cache that set_list empties. The Qt overrides answer from the same rows and
 * cells.
 */
#include "client/view/gui/panels/table_list_model.hpp"

#include "client/view/gui/util/qt_strings.hpp"

namespace torvix {

TableListModel::TableListModel(QObject* parent)
    : QAbstractTableModel(parent), list_of_tease_matches_(make_tease_match_list()) {}

void TableListModel::set_list(TeaseMatchList list_of_tease_matches) {
    beginResetModel();
    // A null list becomes an empty one, as row_count() and match() dereference the pointer.
    list_of_tease_matches_ = list_of_tease_matches ? std::move(list_of_tease_matches) : make_tease_match_list();
    cells_.clear();
    endResetModel();
}

const TableCell& TableListModel::cell(int row, int column) const {
    // Unique per cell: with 10 columns, row 3 and column 4 give 34. Widened before multiplying, so
    // that large rows cannot overflow an int.
    const std::int64_t key = std::int64_t{row} * TABLE_COLUMN_COUNT + column;
    if (const auto found = cells_.find(key); found != cells_.end()) return found->second;
    TableCell made = make_table_cell(table_list_columns().at(column), match(row), row);
    // A full cache is emptied whole, which ends the life of the cell references handed out before.
    if (cells_.size() >= CELL_CACHE_CAPACITY) cells_.clear();
    return cells_.emplace(key, std::move(made)).first->second;
}

int TableListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : row_count();
}

int TableListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : TABLE_COLUMN_COUNT;
}

QVariant TableListModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= row_count()) return {};
    return to_qstring(cell(index.row(), index.column()).text);
}

QVariant TableListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 || section >= TABLE_COLUMN_COUNT) {
        return {};
    }
    return to_qstring(table_list_columns()[section].name);
}

}  // namespace torvix

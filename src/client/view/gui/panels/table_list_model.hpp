#pragma once

#include <QAbstractTableModel>
#include <cstdint>
#include <unordered_map>

#include "client/view/gui/panels/table_list_columns.hpp"
#include "client/view/gui/tease_match_list.hpp"

namespace torvix {

// The current result list as rows of the table, one column per table column. The view paints
// the cells itself; the display texts serve accessibility and tests.
class TableListModel final : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit TableListModel(QObject* parent = nullptr);

    // A new list: every row changes.
    void set_list(TeaseMatchList list_of_tease_matches);
    [[nodiscard]] const TeaseMatchList& list() const { return list_of_tease_matches_; }
    [[nodiscard]] int row_count() const { return static_cast<int>(list_of_tease_matches_->size()); }
    [[nodiscard]] const TeaseMatch& match(int row) const { return list_of_tease_matches_->at(row); }
    // Made once per list and kept while there is room, as painting asks for every cell in view
    // on every paint. Valid until the next call.
    [[nodiscard]] const TableCell& cell(int row, int column) const;

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] int columnCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    [[nodiscard]] QVariant headerData(int section, Qt::Orientation orientation,
                                      int role = Qt::DisplayRole) const override;

private:
    // Room for the cells of several screenfuls of rows.
    static constexpr std::size_t CELL_CACHE_CAPACITY = 8192;

    TeaseMatchList list_of_tease_matches_;
    mutable std::unordered_map<std::int64_t, TableCell> cells_;
};

}  // namespace torvix

#pragma once

#include <array>
#include <memory>
#include <vector>

#include <QTableView>

#include "client/view/update_plan_rows.hpp"

namespace torvix {

class FileAnalysisModel;
struct FileAnalysisLook;

// The update dialog's table of what the update does to each file. A view rather than a widget
// per cell, so that only the rows in sight are painted and a plan of ten thousand files opens
// as quickly as one of ten. It looks like the dialog's other tables: row 0 holds the headings and
// scrolls with the rows, the size heading spans the number and unit columns, and the table's
// background shows between the cells as grid lines. Every text is drawn as plain text. Each
// column is at least as wide as its widest text; the File and Action columns share whatever
// width is left, and a table wider than its view scrolls across.
class FileAnalysisTable final : public QTableView {
    Q_OBJECT

public:
    enum Column { TYPE, FILE, STATUS, ACTION, SIZE_NUMBER, SIZE_UNIT, COLUMN_COUNT };

    explicit FileAnalysisTable(std::vector<FileAnalysisRow> rows, QWidget* parent = nullptr);
    ~FileAnalysisTable() override;

    // The widths the columns' texts need, cell padding and grid lines included.
    [[nodiscard]] const std::array<int, COLUMN_COUNT>& content_widths() const { return content_widths_; }
    [[nodiscard]] int row_height() const { return row_height_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void measure();
    void lay_out_columns();

    std::unique_ptr<const FileAnalysisLook> look_;
    FileAnalysisModel* model_;
    std::array<int, COLUMN_COUNT> content_widths_{};
    int row_height_ = 0;
};

}  // namespace torvix

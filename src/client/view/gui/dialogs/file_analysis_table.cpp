/*
 * Shows a table view of file rows in which a model supplies only texts, a delegate paints each
 * cell, and the view itself fixes the column widths and paints what lies behind the cells. The
 * constructor takes colours, font and label sizes from the theme once, and painting and measuring
 * both read that one look, so a text is measured with the font it is drawn in. Measuring runs
 * once, over all the rows, because the rows do not change afterwards. Each resize starts again
 * from those measured widths and hands out the spare room anew.
 */
#include "client/view/gui/dialogs/file_analysis_table.hpp"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <algorithm>
#include <numeric>

#include "client/view/gui/theme.hpp"
#include "client/view/gui/theme_styles.hpp"
#include "client/view/gui/util/qt_strings.hpp"

namespace torvix {

namespace {

// The table's background between the cells draws the grid lines.
constexpr int CELL_PADDING = 1;
// The headings are an ordinary model row, so the file at index 0 of the list is row 1 of the
// table.
constexpr int HEADING_ROW = 0;

constexpr std::array<const char*, FileAnalysisTable::COLUMN_COUNT> HEADINGS{"Type",   "File", "Status",
                                                                            "Action", "Size", ""};

// The width a label gives a line of text: its advance, or its ink where that reaches further.
int text_width(const QFontMetrics& metrics, const QString& text) {
    // The rectangle is far larger than a cell text needs, so it does not limit the measured ink.
    const QRect ink = metrics.boundingRect(QRect(0, 0, 1'000'000, 1'000), Qt::AlignLeft | Qt::TextSingleLine, text);
    return std::max(metrics.horizontalAdvance(text), ink.width());
}

}  // namespace

// The colours, font and spacing of the value labels of the dialog's other tables, so that this
// table's cells look like theirs.
struct FileAnalysisLook {
    FileAnalysisLook();

    QFont font;
    QColor header_fore = theme_style_colour(Style::InTable::HEADER_LABEL, StyleAttribute::FOREGROUND);
    QColor header_back = theme_style_colour(Style::InTable::HEADER_LABEL, StyleAttribute::BACKGROUND);
    QColor value_fore = theme_style_colour(Style::InTable::VALUE_LABEL, StyleAttribute::FOREGROUND);
    QColor value_back = theme_style_colour(Style::InTable::VALUE_LABEL, StyleAttribute::BACKGROUND);
    QColor grid = theme_style_colour(Style::Generic::TABLE_FRAME, StyleAttribute::BACKGROUND);
    QColor canvas = theme_style_colour(Style::Generic::CANVAS, StyleAttribute::BACKGROUND);
    // What a label adds around its text, across and in height.
    int label_extra_width = 0;
    int label_height = 0;
};

// Lets a real styled label report its size, then splits that size into text and surroundings. A
// label 40 wide around a text 30 wide gives an extra width of 10.
FileAnalysisLook::FileAnalysisLook() {
    // Measured on a label laid out as those tables lay out theirs.
    QLabel probe(QStringLiteral("Type"));
    probe.setAlignment(Qt::AlignLeft | Qt::AlignTop);
    set_widget_style(probe, Style::InTable::VALUE_LABEL);
    // Polishing applies the style to the label; font and size hint are read only after it.
    probe.ensurePolished();
    font = probe.font();
    const QSize size = probe.sizeHint();
    label_extra_width = std::max(0, size.width() - text_width(QFontMetrics(font), probe.text()));
    label_height = size.height();
}

namespace {

// Returns a reference into the row, so the row must outlive its use. The default branch serves the
// unit column and would also take a column number out of range.
const std::string& text_of(const FileAnalysisRow& row, int column) {
    switch (column) {
        case FileAnalysisTable::TYPE:
            return row.type;
        case FileAnalysisTable::FILE:
            return row.file;
        case FileAnalysisTable::STATUS:
            return row.status;
        case FileAnalysisTable::ACTION:
            return row.action;
        case FileAnalysisTable::SIZE_NUMBER:
            return row.size_number;
        default:
            return row.size_unit;
    }
}

// Paints a cell completely by itself, without calling the base delegate, so selection, hover and
// focus have no effect on its look.
class CellPainter final : public QStyledItemDelegate {
public:
    CellPainter(const FileAnalysisLook& look, QObject* parent) : QStyledItemDelegate(parent), look_(look) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const bool heading = index.row() == HEADING_ROW;
        // Leaves one pixel free on each side. Two neighbouring cells therefore have a line of two
        // pixels between them, while the outer edge of the table shows one.
        const QRect cell = option.rect.adjusted(CELL_PADDING, CELL_PADDING, -CELL_PADDING, -CELL_PADDING);
        painter->fillRect(cell, heading ? look_.header_back : look_.value_back);
        const QString text = index.data(Qt::DisplayRole).toString();
        // The background is filled before this return, as an empty cell would otherwise show the
        // grid colour as a solid block.
        if (text.isEmpty()) return;
        // Numbers end at the right edge, next to their unit. The heading above them spans both
        // columns and stays on the left like the others.
        const bool right = !heading && index.column() == FileAnalysisTable::SIZE_NUMBER;
        painter->save();
        painter->setFont(look_.font);
        painter->setPen(heading ? look_.header_fore : look_.value_fore);
        // Half of the label's extra width goes to each side. An odd extra of 7 gives 3 and 3, and
        // the pixel left over goes to the text.
        const int inset_x = look_.label_extra_width / 2;
        painter->drawText(cell.adjusted(inset_x, 0, -inset_x, 0),
                          (right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter | Qt::TextSingleLine, text);
        painter->restore();
    }

private:
    // Refers to the look owned by the table. The table's members are destroyed before its child
    // objects, so this class must not use the look in its destructor.
    const FileAnalysisLook& look_;
};

}  // namespace

// The headings, then one row per file; texts only, the painter decides their look.
class FileAnalysisModel final : public QAbstractTableModel {
public:
    FileAnalysisModel(std::vector<FileAnalysisRow> rows, QObject* parent)
        : QAbstractTableModel(parent), rows_(std::move(rows)) {}

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override {
        // An empty list still gives one row, the headings. Cells have no children, so a valid
        // parent has no rows.
        return parent.isValid() ? 0 : static_cast<int>(rows_.size()) + 1;
    }
    [[nodiscard]] int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : FileAnalysisTable::COLUMN_COUNT;
    }
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || role != Qt::DisplayRole) return {};
        return text(index.row(), index.column());
    }
    [[nodiscard]] Qt::ItemFlags flags(const QModelIndex& index) const override {
        // Enabled but not selectable or editable, which matches the modes set on the view.
        return index.isValid() ? Qt::ItemIsEnabled : Qt::NoItemFlags;
    }
    // Used by the view through data() and directly by measure(), so the measured text is the drawn
    // one. Both indexes must be in range; they are not checked here.
    [[nodiscard]] QString text(int row, int column) const {
        if (row == HEADING_ROW) return QString::fromLatin1(HEADINGS[static_cast<std::size_t>(column)]);
        return to_qstring(text_of(rows_[static_cast<std::size_t>(row - 1)], column));
    }

private:
    // Set once by the constructor. Code that changes it later would have to emit the model's
    // change signals and have the widths measured again.
    std::vector<FileAnalysisRow> rows_;
};

FileAnalysisTable::FileAnalysisTable(std::vector<FileAnalysisRow> rows, QWidget* parent)
    : QTableView(parent),
      look_(std::make_unique<FileAnalysisLook>()),
      model_(new FileAnalysisModel(std::move(rows), this)) {
    setObjectName(QStringLiteral("analysis_table"));
    setModel(model_);
    // The delegate gets a reference to the look, which exists by now because look_ is initialised
    // before this body runs.
    setItemDelegate(new CellPainter(*look_, this));
    // Joins columns 4 and 5 of the first row, so the delegate gets one rectangle across both for
    // the size heading.
    setSpan(HEADING_ROW, SIZE_NUMBER, 1, 2);
    horizontalHeader()->hide();
    verticalHeader()->hide();
    setShowGrid(false);
    setWordWrap(false);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFocusPolicy(Qt::NoFocus);
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Like the dialog's other tables, which keep their bar; across only when the texts need it.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Sets row_height_ and content_widths_, which the header sizes, the scroll step and the column
    // layout below depend on.
    measure();
    // Removes the header's own lower limit, which could otherwise exceed the row height wanted
    // here.
    verticalHeader()->setMinimumSectionSize(0);
    verticalHeader()->setDefaultSectionSize(row_height_);
    verticalScrollBar()->setSingleStep(row_height_);
    // Gives the columns valid widths before the first resize event arrives and shares out the real
    // width.
    lay_out_columns();
}

// Defined here because the unique_ptr needs the complete FileAnalysisLook to delete it, and the
// header only declares that type.
FileAnalysisTable::~FileAnalysisTable() = default;

void FileAnalysisTable::measure() {
    const FileAnalysisLook& look = *look_;
    const QFontMetrics metrics(look.font);
    // Everything in a column besides its text. With an extra width of 6 this is 8, so a widest
    // text of 50 needs a column of 58.
    const int chrome = look.label_extra_width + 2 * CELL_PADDING;
    const int rows = model_->rowCount();
    for (int column = 0; column < COLUMN_COUNT; ++column) {
        int widest = 0;
        // Starts below the headings, since the size heading must not count against the number
        // column alone.
        for (int row = HEADING_ROW + 1; row < rows; ++row) {
            widest = std::max(widest, text_width(metrics, model_->text(row, column)));
        }
        content_widths_[static_cast<std::size_t>(column)] = widest + chrome;
    }
    for (int column = TYPE; column < SIZE_NUMBER; ++column) {
        auto& width = content_widths_[static_cast<std::size_t>(column)];
        width = std::max(width, text_width(metrics, model_->text(HEADING_ROW, column)) + chrome);
    }
    // The size heading spans both size columns; the unit column takes what it lacks.
    const int heading = text_width(metrics, model_->text(HEADING_ROW, SIZE_NUMBER)) + chrome;
    const int sizes = content_widths_[SIZE_NUMBER] + content_widths_[SIZE_UNIT];
    // With a heading of 40 over sizes of 20 and 12, the unit column grows by 8 to 20, and the
    // number column keeps its width.
    if (heading > sizes) content_widths_[SIZE_UNIT] += heading - sizes;
    row_height_ = look.label_height + 2 * CELL_PADDING;
}

void FileAnalysisTable::lay_out_columns() {
    // Works on a copy, so that content_widths_ keeps the minimum and spare width from an earlier
    // layout does not add up.
    std::array<int, COLUMN_COUNT> widths = content_widths_;
    const int needed = std::accumulate(widths.begin(), widths.end(), 0);
    const int spare = viewport()->width() - needed;
    if (spare > 0) {
        widths[FILE] += spare / 2;
        // Takes the remainder, so no pixel is lost: a spare width of 7 is split into 3 and 4.
        widths[ACTION] += spare - spare / 2;
    }
    for (int column = 0; column < COLUMN_COUNT; ++column) {
        // Skips columns that already fit, so a change in height alone resizes no section.
        if (columnWidth(column) != widths[static_cast<std::size_t>(column)])
            setColumnWidth(column, widths[static_cast<std::size_t>(column)]);
    }
}

void FileAnalysisTable::paintEvent(QPaintEvent* event) {
    // The table's background shows between the cells as grid lines; around the table, as in
    // the dialog's other tables, the canvas beneath.
    {
        // This painter must be gone before the base class opens its own on the same viewport,
        // hence the enclosing block.
        QPainter painter(viewport());
        painter.fillRect(event->rect(), look_->canvas);
        // The table's rectangle in viewport coordinates: scrolled down by 30 pixels, it begins at
        // -30.
        const QRect table(-horizontalOffset(), -verticalOffset(), horizontalHeader()->length(),
                          verticalHeader()->length());
        painter.fillRect(table & event->rect(), look_->grid);
    }
    QTableView::paintEvent(event);
}

void FileAnalysisTable::resizeEvent(QResizeEvent* event) {
    QTableView::resizeEvent(event);
    lay_out_columns();
}

}  // namespace torvix

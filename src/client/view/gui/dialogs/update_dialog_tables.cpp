/*
 * Turns the rows of an update plan into tables of widgets owned by the given parent. Three of them
 * are filled through TableBuilder: headings go into row 0, data rows follow from row 1, and
 * finish() is called last with the next free row. The file analysis is handed to a view of its own
 * instead. Grid lines are the table's background showing between the cells, so a position without
 * a value gets a blank cell.
 */
#include "client/view/gui/dialogs/update_dialog_tables.hpp"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <string_view>

#include "client/view/gui/dialogs/file_analysis_table.hpp"
#include "client/view/gui/dialogs/format_markdown_into_text.hpp"
#include "client/view/gui/theme.hpp"
#include "client/view/gui/theme_styles.hpp"
#include "client/view/gui/util/qt_strings.hpp"
#include "client/view/gui/widgets/scrollable_frame.hpp"
#include "client/view/gui/widgets/styled_frame.hpp"
#include "client/view/gui/widgets/styled_text.hpp"
#include "client/view/gui/widgets/wrapping_label.hpp"

namespace torvix {

namespace {

// The table's background between the cells draws the grid lines.
constexpr int CELL_PADDING = 1;
constexpr Qt::Alignment TOP_LEFT = Qt::AlignLeft | Qt::AlignTop;

// Fills one table cell by cell; rows below the last one take the spare height.
class TableBuilder {
public:
    // The members depend on each other in declaration order: the frame first, then its content
    // frame, then the grid laid out on it. Qt's parent owns the widgets, so the builder may go out
    // of scope while the table lives on.
    TableBuilder(QWidget& parent, const char* name)
        : table_(new ScrollableFrame(std::string(Style::Generic::TABLE_FRAME), &parent)),
          cells_(table_->content_frame()),
          grid_(new QGridLayout(&cells_)) {
        table_->setObjectName(QString::fromLatin1(name));
        grid_->setContentsMargins(CELL_PADDING, CELL_PADDING, CELL_PADDING, CELL_PADDING);
        // With a padding of 1 the outer edge is 1 pixel wide and the gap between two cells 2, as
        // if each cell brought its own pixel on every side.
        grid_->setSpacing(CELL_PADDING * 2);
    }

    void header(int row, int column, std::string_view text, int column_span = 1) {
        label(row, column, text, Style::InTable::HEADER_LABEL, TOP_LEFT, column_span);
    }

    // An empty text gives a blank cell.
    void label(int row, int column, std::string_view text, std::string_view style,
               Qt::Alignment alignment = TOP_LEFT, int column_span = 1) {
        if (text.empty()) {
            blank(row, column);
            return;
        }
        auto* label = new QLabel(to_qstring(text), &cells_);
        // By default a QLabel guesses whether its text is rich text, so a file name or version
        // containing tags could be rendered as markup.
        label->setTextFormat(Qt::PlainText);
        set_widget_style(*label, style);
        label->setAlignment(alignment);
        grid_->addWidget(label, row, column, 1, column_span);
    }

    // Without a widget the position would show the table's background, a whole patch in the colour
    // of the grid lines.
    void blank(int row, int column) {
        grid_->addWidget(new StyledFrame(std::string(Style::InTable::CELL_FRAME), &cells_), row, column);
    }

    void widget(int row, int column, QWidget* widget) { grid_->addWidget(widget, row, column); }

    // The parent for cells that are built outside the builder and then placed with widget().
    [[nodiscard]] StyledFrame& cells() const { return cells_; }
    void stretch_column(int column) { grid_->setColumnStretch(column, 1); }

    // row_count is the index of the first unused row. With a heading and three data rows it is 4,
    // and the empty row 4 takes all the spare height, so the rows above are not pulled apart.
    ScrollableFrame* finish(int row_count) {
        grid_->setRowStretch(row_count, 1);
        return table_;
    }

private:
    ScrollableFrame* table_;
    StyledFrame& cells_;
    QGridLayout* grid_;
};

QWidget* switch_button_cell(QWidget& parent, const std::string& variant_name, const SwitchVariantCommand& command) {
    auto* cell = new StyledFrame(std::string(Style::InTable::CELL_FRAME), &parent);
    auto* layout = new QVBoxLayout(cell);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* button = new QPushButton(QStringLiteral("Switch"), cell);
    button->setObjectName(QStringLiteral("switch_") + to_qstring(variant_name));
    set_widget_style(*button, Style::Generic::BUTTON);
    // Push buttons in a QDialog are auto-default, so Enter could otherwise trigger a Switch
    // button.
    button->setAutoDefault(false);
    // Both captures are copies, since the button outlives the caller's rows and command. With the
    // cell as context, the connection ends when the cell is destroyed.
    QObject::connect(button, &QPushButton::clicked, cell, [command, variant_name] {
        // Calling an empty std::function would throw, so without a command the click does nothing.
        if (command) command(variant_name);
    });
    layout->addWidget(button, 0, Qt::AlignCenter);
    return cell;
}

// The rendered change log over a cell of its own background, so that the text's padding and
// the rest of a row made taller by its neighbours show no grid colour.
QWidget* change_log_cell(QWidget& parent, std::string_view change_log, std::string_view text_style) {
    auto* cell = new QFrame(&parent);
    auto* changes = new StyledText(StyledTextOptions{.style = std::string(text_style),
                                                     .width_in_characters = 20,
                                                     .wrap = TextWrap::WORD,
                                                     .disable_for_scrolling = true},
                                   cell);
    FormatMarkdownIntoText(*changes).format(change_log);
    QPalette palette = cell->palette();
    // Read after the text widget has been created with its style, so the cell takes the background
    // of that row's style, newer or not.
    palette.setColor(QPalette::Window, changes->palette().color(QPalette::Base));
    cell->setPalette(palette);
    // A child widget does not paint its Window colour by itself; without this the palette set
    // above would have no visible effect.
    cell->setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(cell);
    layout->setContentsMargins(0, 0, 0, 0);
    // Keeps the text at the top at its own height; in a taller row the cell's background fills
    // what is left below.
    layout->addWidget(changes, 0, Qt::AlignTop);
    return cell;
}

}  // namespace

ScrollableFrame* make_variants_table(QWidget& parent, const std::vector<VariantRow>& rows,
                                     const SwitchVariantCommand& switch_variant) {
    TableBuilder table(parent, "variants_table");
    table.blank(0, 0);
    table.header(0, 1, "Variant Name");
    table.header(0, 2, "Summary");
    table.header(0, 3, "Status");
    int row_index = 1;
    for (const VariantRow& row : rows) {
        // A row without a switch still needs a cell in column 0, or the grid colour would fill it.
        if (row.offers_switch) {
            table.widget(row_index, 0, switch_button_cell(table.cells(), row.name, switch_variant));
        } else {
            table.blank(row_index, 0);
        }
        table.label(row_index, 1, row.name, Style::InTable::VALUE_LABEL);
        // Built here rather than with label() because the summary has to wrap, so the plain text
        // format must be set again by hand.
        auto* summary =
            new WrappingLabel(to_qstring(row.summary), std::string(Style::InTable::VALUE_LABEL), &table.cells());
        summary->setTextFormat(Qt::PlainText);
        table.widget(row_index, 2, summary);
        table.label(row_index, 3, row.status, Style::InTable::VALUE_LABEL);
        ++row_index;
    }
    table.stretch_column(2);
    return table.finish(row_index);
}

// The rows are moved on instead of copied, as there may be very many of them.
FileAnalysisTable* make_file_analysis_table(QWidget& parent, std::vector<FileAnalysisRow> rows) {
    return new FileAnalysisTable(std::move(rows), &parent);
}

ScrollableFrame* make_backup_table(QWidget& parent, const std::vector<BackupFileRow>& rows) {
    TableBuilder table(parent, "backup_table");
    table.header(0, 0, "Type");
    table.header(0, 1, "File");
    int row_index = 1;
    for (const BackupFileRow& row : rows) {
        table.label(row_index, 0, row.type, Style::InTable::VALUE_LABEL);
        table.label(row_index, 1, row.file, Style::InTable::VALUE_LABEL);
        ++row_index;
    }
    // The file column takes the spare width, so the short types stay narrow.
    table.stretch_column(1);
    return table.finish(row_index);
}

ScrollableFrame* make_releases_table(QWidget& parent, const std::vector<ReleaseRow>& rows) {
    TableBuilder table(parent, "releases_table");
    table.header(0, 0, "Version");
    table.header(0, 1, "Date");
    table.header(0, 2, "Changes");
    int row_index = 1;
    for (const ReleaseRow& row : rows) {
        // Both styles follow the same flag, so the version, date and change log of a release are
        // highlighted together or not at all.
        const std::string_view label_style = row.is_newer ? Style::InTable::NEW_VALUE_LABEL : Style::InTable::VALUE_LABEL;
        const std::string_view text_style = row.is_newer ? Style::InTable::NEW_VALUE_TEXT : Style::InTable::READONLY_TEXT;
        table.label(row_index, 0, row.version_text, label_style);
        table.label(row_index, 1, row.date_text, label_style);
        // Follows row.version, so each row must point to a release that still exists while the
        // table is built.
        table.widget(row_index, 2, change_log_cell(table.cells(), row.version->log(), text_style));
        ++row_index;
    }
    table.stretch_column(2);
    return table.finish(row_index);
}

}  // namespace torvix

/*
 * Shows the database statistics as tabs, building a table of labels only for the tab in view. The
 * constructor adds an empty page for each entry of STATS_TABS, so a page's index is also the index
 * of its tab there. On each tab change show_tab() drops the old table, gets the new content from
 * make_stats_table() and has build_table() turn it into a scrolling grid. The statistics are read
 * again each time, which is why the borrowed reference must stay valid.
 */
#include "client/view/gui/dialogs/stats_dialog.hpp"

#include <QGridLayout>
#include <QLabel>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

#include "client/view/gui/dialogs/stats_tables.hpp"
#include "client/view/gui/theme.hpp"
#include "client/view/gui/theme_styles.hpp"
#include "client/view/gui/util/qt_strings.hpp"
#include "client/view/gui/widgets/styled_frame.hpp"
#include "client/view/gui/widgets/wrapping_label.hpp"

namespace torvix {

namespace {

// The table's background between the cells draws the grid lines.
constexpr int GRID_LINE_WIDTH = 1;
constexpr int TAB_MARGIN = 4;

// A WrappingLabel is given its style when it is made, so only the plain label is styled here.
QLabel* make_cell(const StatsCell& cell, std::string_view style, bool wraps, QWidget* parent) {
    QLabel* label = wraps ? new WrappingLabel(to_qstring(cell.text), std::string(style), parent)
                          : new QLabel(to_qstring(cell.text), parent);
    if (!wraps) set_widget_style(*label, style);
    // Tags, titles and names are shown literally; QLabel would otherwise guess, and could render a
    // text with markup in it as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment((cell.is_number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop);
    return label;
}

// The holder starts without a parent; setWidget() below hands it to the scroll area, which the
// page owns.
QScrollArea* build_table(const StatsTable& content, QWidget& page) {
    auto* holder = new StyledFrame(std::string(Style::Generic::FRAME));
    auto* holder_layout = new QVBoxLayout(holder);
    holder_layout->setContentsMargins(0, 0, 0, 0);
    auto* frame = new StyledFrame(std::string(Style::Generic::TABLE_FRAME), holder);
    frame->setObjectName(QStringLiteral("stats_table"));
    // A table of titles takes the whole width; the others keep their natural width.
    holder_layout->addWidget(frame, 0, content.wrapping_column ? Qt::Alignment() : Qt::AlignLeft);
    holder_layout->addStretch(1);

    auto* grid = new QGridLayout(frame);
    grid->setContentsMargins(GRID_LINE_WIDTH, GRID_LINE_WIDTH, GRID_LINE_WIDTH, GRID_LINE_WIDTH);
    grid->setSpacing(GRID_LINE_WIDTH);
    int row = 0;
    for (std::size_t column = 0; column < content.headings.size(); ++column) {
        grid->addWidget(make_cell({content.headings[column], false}, Style::InTable::HEADER_LABEL, false, frame), row,
                        static_cast<int>(column));
    }
    // A table without headings starts its rows at grid row 0, leaving no empty line on top.
    if (!content.headings.empty()) ++row;
    for (const std::vector<StatsCell>& cells : content.rows) {
        for (std::size_t column = 0; column < cells.size(); ++column) {
            const bool is_heading = content.has_row_headings() && column == 0;
            // An empty wrapping_column equals no column number, so nothing wraps in such a table.
            const bool wraps = content.wrapping_column == static_cast<int>(column);
            grid->addWidget(
                make_cell(cells[column], is_heading ? Style::InTable::HEADER_LABEL : Style::InTable::VALUE_LABEL, wraps,
                          frame),
                row, static_cast<int>(column));
        }
        ++row;
    }
    if (content.wrapping_column) grid->setColumnStretch(*content.wrapping_column, 1);

    auto* scroll_area = new QScrollArea(&page);
    scroll_area->setFrameShape(QFrame::NoFrame);
    // The holder follows the viewport's width, so long titles wrap to fit it; there is no sideways
    // scrolling to reach text beyond the edge.
    scroll_area->setWidgetResizable(true);
    scroll_area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_area->setWidget(holder);
    return scroll_area;
}

}  // namespace

StatsDialog::StatsDialog(QWidget* parent, const DatabaseStats& database_stats)
    : ModalDialog(parent, ModalDialogOptions{.title = "Statistics"}),
      database_stats_(database_stats),
      notebook_(new QTabWidget(&content_frame())) {
    setAttribute(Qt::WA_DeleteOnClose);
    notebook_->setObjectName(QStringLiteral("stats_notebook"));
    set_widget_style(*notebook_, Style::Generic::NOTEBOOK);
    auto* layout = new QVBoxLayout(&content_frame());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(notebook_);
    for (const StatsTab tab : STATS_TABS) {
        auto* page = new StyledFrame(std::string(Style::Generic::FRAME));
        auto* page_layout = new QVBoxLayout(page);
        page_layout->setContentsMargins(TAB_MARGIN, TAB_MARGIN, TAB_MARGIN, TAB_MARGIN);
        notebook_->addTab(page, to_qstring(stats_tab_title(tab)));
    }
    // The first tab became current while the pages were added, before the connection below
    // existed, so its table is built by a direct call.
    show_tab(notebook_->currentIndex());
    connect(notebook_, &QTabWidget::currentChanged, this, &StatsDialog::show_tab);

    add_button(QStringLiteral("Okay"), 0, [this] { accept(); });
}

StatsDialog::~StatsDialog() {
    // Tearing down the notebook removes its pages, which must not build a table any more.
    disconnect(notebook_, nullptr, this, nullptr);
}

// The dialog deletes itself on closing, which can happen inside present(). The QPointer turns null
// then, so it is checked before the focus is set.
QPointer<StatsDialog> StatsDialog::open(QWidget* parent, const DatabaseStats& database_stats) {
    QPointer<StatsDialog> dialog = new StatsDialog(parent, database_stats);
    dialog->present();
    if (dialog) dialog->focus_button(0);
    return dialog;
}

// The old table is hidden at once, so that it takes no room beside the new one, and deleted when
// control is back in the event loop.
void StatsDialog::show_tab(int index) {
    if (table_ != nullptr) {
        table_->hide();
        table_->deleteLater();
        table_ = nullptr;
    }
    QWidget* page = notebook_->widget(index);
    // With no current tab the index is -1 and widget() returns null, so the cast to size_t below
    // never sees a negative number.
    if (page == nullptr || index >= static_cast<int>(STATS_TABS.size())) return;
    table_ = build_table(make_stats_table(database_stats_, STATS_TABS[static_cast<std::size_t>(index)]), *page);
    page->layout()->addWidget(table_);
    table_->show();
}

}  // namespace torvix

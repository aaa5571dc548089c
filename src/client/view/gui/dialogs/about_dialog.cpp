/*
 * Shows prepared rows as a grid of headings and values inside a scrollable frame. Rows with an
 * address also get two buttons, which pass that address to commands supplied by the caller, so the
 * dialog itself touches neither the clipboard nor a browser. The dialog is created by open, shown,
 * and deleted by Qt when it closes, which is why callers hold it through a QPointer.
 */
#include "client/view/gui/dialogs/about_dialog.hpp"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtGlobal>

#include "client/view/gui/theme.hpp"
#include "client/view/gui/theme_styles.hpp"
#include "client/view/gui/util/qt_strings.hpp"
#include "client/view/gui/widgets/scrollable_frame.hpp"
#include "client/view/gui/widgets/styled_frame.hpp"
#include "client/view/gui/widgets/wrapping_label.hpp"

namespace torvix {

namespace {

// The table's background between the cells draws the grid lines.
constexpr int CELL_MARGIN = 1;

// The button sits in a styled frame of its own so that the cell's background fills the grid cell
// while the button keeps its natural size in the centre.
QWidget* button_cell(QWidget& parent, const QString& text, std::function<void()> command) {
    auto* cell = new StyledFrame(std::string(Style::InTable::CELL_FRAME), &parent);
    auto* layout = new QVBoxLayout(cell);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* button = new QPushButton(text, cell);
    set_widget_style(*button, Style::Generic::BUTTON);
    button->setAutoDefault(false);
    // The cell is the connection's context object, so the command is disconnected and released
    // when the cell is destroyed.
    QObject::connect(button, &QPushButton::clicked, cell, std::move(command));
    layout->addWidget(button, 0, Qt::AlignCenter);
    return cell;
}

}  // namespace

std::vector<AboutRow> AboutDialog::current_rows(const ILocalManifest* local_manifest) {
    // qVersion reports the Qt library loaded at run time, which can differ from the one the
    // program was compiled against.
    return make_about_rows(local_manifest, read_about_system_facts("Qt", qVersion()));
}

AboutDialog::AboutDialog(QWidget* parent, const std::vector<AboutRow>& rows, UrlCommand copy_to_clipboard,
                         UrlCommand open_url)
    : ModalDialog(parent, ModalDialogOptions{.width = WIDTH,
                                             .height = HEIGHT,
                                             .title = "About " + std::string(APPLICATION_NAME)}) {
    // Closing deletes the object, so it must come from new and never live on the stack.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* table = new ScrollableFrame(std::string(Style::Generic::TABLE_FRAME), &content_frame());
    table->setObjectName(QStringLiteral("about_table"));
    auto* outer = new QVBoxLayout(&content_frame());
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(table);

    StyledFrame& cells = table->content_frame();
    auto* grid = new QGridLayout(&cells);
    grid->setContentsMargins(CELL_MARGIN, CELL_MARGIN, CELL_MARGIN, CELL_MARGIN);
    // Neighbouring cells are two margins apart, 2 pixels, while the outer edge is 1 pixel wide.
    grid->setSpacing(CELL_MARGIN * 2);
    grid->setColumnStretch(1, 1);
    int row_index = 0;
    for (const AboutRow& row : rows) {
        auto* heading = new QLabel(to_qstring(row.heading), &cells);
        set_widget_style(*heading, Style::InTable::HEADER_LABEL);
        heading->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        auto* value =
            new WrappingLabel(to_qstring(row.value), std::string(Style::InTable::VALUE_LABEL), &cells);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        grid->addWidget(heading, row_index, 0);
        if (row.url) {
            grid->addWidget(value, row_index, 1);
            // Copied because the buttons are clicked after the constructor has returned, when the
            // caller's rows may be gone.
            const std::string url = *row.url;
            grid->addWidget(button_cell(cells, QStringLiteral("Copy"), [copy_to_clipboard, url] {
                                // An empty std::function would throw when called, so a caller may
                                // pass no command and the button then does nothing.
                                if (copy_to_clipboard) copy_to_clipboard(url);
                            }),
                            row_index, 2);
            grid->addWidget(button_cell(cells, QStringLiteral("Open"), [open_url, url] {
                                if (open_url) open_url(url);
                            }),
                            row_index, 3);
        } else {
            // Without buttons the value spans columns 1 to 3 and uses the space they would have
            // taken.
            grid->addWidget(value, row_index, 1, 1, 3);
        }
        ++row_index;
    }
    // The empty row after the last one takes the spare height, which keeps the real rows together
    // at the top.
    grid->setRowStretch(row_index, 1);

    add_button(QStringLiteral("Okay"), 0, [this] { accept(); });
}

QPointer<AboutDialog> AboutDialog::open(QWidget* parent, const std::vector<AboutRow>& rows,
                                        UrlCommand copy_to_clipboard, UrlCommand open_url) {
    QPointer<AboutDialog> dialog = new AboutDialog(parent, rows, std::move(copy_to_clipboard), std::move(open_url));
    dialog->present();
    // Checked again because the dialog may have been closed and deleted during present.
    if (dialog) dialog->focus_button(0);
    return dialog;
}

}  // namespace torvix

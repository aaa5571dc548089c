/*
 * Stacks four buttons in a column, each running the opener that the caller supplied for it.
 */
#include "client/view/gui/panels/toolbar_panel.hpp"

#include <QPushButton>
#include <QVBoxLayout>

#include "client/view/gui/theme.hpp"
#include "client/view/gui/theme_styles.hpp"

namespace torvix {

ToolbarPanel::ToolbarPanel(DialogOpeners dialog_openers, QWidget* parent)
    : QFrame(parent), dialog_openers_(std::move(dialog_openers)) {
    setObjectName("toolbar_panel");
    apply_frame_style(*this, Style::Generic::FRAME);
    // Installed before the first add_button, which fetches it through layout().
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    add_button("About", dialog_openers_.open_about);
    add_button("Update", dialog_openers_.open_update);
    add_button("Stats", dialog_openers_.open_stats);
    add_button("Config", dialog_openers_.open_config);
    // Takes up the spare height, keeping the buttons at the top.
    layout->addStretch(1);
}

QPushButton* ToolbarPanel::add_button(const char* text, std::function<void()> command) {
    auto* button = new QPushButton(text, this);
    button->setAutoDefault(false);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(button, &QPushButton::clicked, this, [command = std::move(command)] {
        // An empty opener makes the click do nothing; calling it would throw
        // std::bad_function_call.
        if (command) command();
    });
    layout()->addWidget(button);
    return button;
}

}  // namespace torvix

/*
 * Builds a frame that expands in both directions around one centred caption, so the layout gives
 * it the room of a real panel.
 */
#include "client/view/gui/panels/result_panel_placeholder.hpp"

#include <QLabel>
#include <QVBoxLayout>

#include "client/view/gui/theme.hpp"
#include "client/view/gui/theme_styles.hpp"

namespace torvix {

ResultPanelPlaceholder::ResultPanelPlaceholder(const QString& panel_name, const QString& caption, QWidget* parent)
    : QFrame(parent) {
    setObjectName(panel_name + "_placeholder");
    apply_frame_style(*this, Style::Generic::PANEL_FRAME);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto* label = new QLabel(caption, this);
    label->setAlignment(Qt::AlignCenter);
    // Constructed on the frame, the layout installs itself; Qt deletes it and the label with the
    // frame.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(label);
}

}  // namespace torvix

/*
 * Sets up a themed, word-wrapping label and asks its layout for a new height when a resize changes
 * the text width.
 */
#include "client/view/gui/widgets/wrapping_label.hpp"

#include <QResizeEvent>

#include "client/view/gui/widgets/theme_adapter.hpp"

namespace torvix {

WrappingLabel::WrappingLabel(const QString& text, const std::string& style, QWidget* parent) : QLabel(text, parent) {
    setWordWrap(true);
    theme_label(*this, style);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void WrappingLabel::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    const int width = contentsRect().width() - 2 * margin() - std::max(indent(), 0);
    // A resize that alters only the height stops here, so it does not request another layout pass.
    if (width != last_width_) {
        last_width_ = width;
        // The height for the new width may differ: tell the layout.
        updateGeometry();
    }
}

}  // namespace torvix

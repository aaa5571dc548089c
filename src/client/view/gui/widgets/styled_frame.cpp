/*
 * Themes the frame at construction without a signal; later theme-change events only schedule a
 * restyle, whose callback themes it again and then emits style_applied.
 */
#include "client/view/gui/widgets/styled_frame.hpp"

#include "client/view/gui/widgets/theme_adapter.hpp"

namespace torvix {

StyledFrame::StyledFrame(const std::string& style, QWidget* parent)
    : QFrame(parent), style_(style), restyle_(*this, [this] {
          theme_frame(*this, style_);
          emit style_applied();
      }) {
    theme_frame(*this, style_);
}

bool StyledFrame::event(QEvent* event) {
    if (DeferredRestyle::is_theme_change(*event)) restyle_.schedule();
    return QFrame::event(event);
}

}  // namespace torvix

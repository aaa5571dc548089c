#include "client/view/gui/widgets/styled_frame.hpp"

#include "client/view/gui/theme.hpp"

namespace torvix {

StyledFrame::StyledFrame(const std::string& style, QWidget* parent)
    : QFrame(parent), style_(style), restyle_(*this, [this] {
          apply_frame_style(*this, style_);
          emit style_applied();
      }) {
    apply_frame_style(*this, style_);
}

bool StyledFrame::event(QEvent* event) {
    if (DeferredRestyle::is_theme_change(*event)) restyle_.schedule();
    return QFrame::event(event);
}

}  // namespace torvix

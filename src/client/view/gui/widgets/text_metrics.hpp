#pragma once

#include <QFont>

namespace torvix {

// Height of one display line of a text widget in the given font: leading included, as the
// text layout places lines, which can be a pixel more than the font's line spacing.
[[nodiscard]] int text_line_height(const QFont& font);

}  // namespace torvix

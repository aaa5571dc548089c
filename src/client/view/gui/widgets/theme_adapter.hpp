#pragma once

#include <string>

#include <QColor>
#include <QFont>

class QComboBox;
class QTextEdit;
class QWidget;

namespace torvix {

// How the widgets of this folder take their looks from the theme, in one place.

void theme_text(QTextEdit& text, const std::string& style);
void theme_frame(QWidget& frame, const std::string& style);
void theme_canvas(QWidget& canvas, const std::string& style);
void theme_label(QWidget& label, const std::string& style);
// Height of one display line of a text widget in the given font: leading included, as the
// text layout places lines, which can be a pixel more than the font's line spacing.
[[nodiscard]] int text_line_height(const QFont& font);

// Colours of the log prefixes.
struct LogPrefixColours {
    QColor foreground;
    QColor background;
};
[[nodiscard]] LogPrefixColours warning_prefix_colours();
[[nodiscard]] LogPrefixColours error_prefix_colours();
[[nodiscard]] LogPrefixColours fatal_prefix_colours();

}  // namespace torvix

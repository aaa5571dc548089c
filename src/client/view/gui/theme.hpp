#pragma once

#include <QColor>
#include <QCursor>
#include <QFont>
#include <string_view>

#include "client/view/gui/hex_colour.hpp"
#include "client/view/gui/style_registry.hpp"
#include "client/view/gui/theme_fonts.hpp"

class QApplication;
class QComboBox;
class QWidget;

namespace torvix {

[[nodiscard]] QColor to_qcolor(const HexColour& colour);
// A "#RGB" (or any Qt colour name) text; an invalid colour for anything else.
[[nodiscard]] QColor to_qcolor(std::string_view colour);
[[nodiscard]] QFont to_qfont(const FontSpec& font);
// The pointer shape a style names ("xterm", "sb_down_arrow", "watch", "arrow"); arrow otherwise.
[[nodiscard]] QCursor cursor_of_name(std::string_view name);

// Sets the application icon, lays the styles on Qt's plain, flat Fusion base, sets the theme's
// font, palette and caret blinking, and installs the style sheet of every themed widget kind.
// Call once before any window is built. Returns the theme's styles.
const StyleRegistry& configure_theme_styles(QApplication& application);

// Gives a themed widget (label, button, check box, option menu, notebook, progress bar, scroll
// bar, split pane) its named style, and re-polishes it when it already had one.
void set_widget_style(QWidget& widget, std::string_view style);

// The font the widget currently uses, after its style has been applied.
[[nodiscard]] QFont get_font_of_themed_widget(const QWidget& widget);
// The application's font (the root's).
[[nodiscard]] QFont get_font_of_themed_widget();

// Copy a style's attributes onto a plain widget: a text editor (QTextEdit, QPlainTextEdit,
// QLineEdit), a frame, a canvas (any custom-painted widget or scroll area), an option menu.
// The registry defaults to the theme's. Values that are not set keep the widget's own.
void apply_text_style(QWidget& widget, std::string_view style);
void apply_frame_style(QWidget& widget, std::string_view style);
void apply_canvas_style(QWidget& widget, std::string_view style);
void apply_optionmenu_style(QComboBox& menu, std::string_view style);

void apply_text_style(QWidget& widget, std::string_view style, const StyleRegistry& styles);
void apply_frame_style(QWidget& widget, std::string_view style, const StyleRegistry& styles);
void apply_canvas_style(QWidget& widget, std::string_view style, const StyleRegistry& styles);
void apply_optionmenu_style(QComboBox& menu, std::string_view style, const StyleRegistry& styles);

}  // namespace torvix

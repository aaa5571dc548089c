/*
 * Sets up the look of the whole application and puts named styles onto single widgets.
 * configure_theme_styles installs the base style, fonts, palettes, caret blinking and the
 * application style sheet. Widgets then take a style in two ways: set_widget_style stores its name
 * in a property that style sheet rules match, while the apply functions collect the attributes and
 * copy them into the widget's palette, font, frame, margins or own sheet. Collected reports
 * missing or mistyped values as not set, and the setters then leave what the widget has.
 */
#include "client/view/gui/theme.hpp"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleFactory>
#include <QTextEdit>
#include <QWidget>
#include <optional>

#include "client/view/gui/application_fonts.hpp"
#include "client/view/gui/application_icon.hpp"
#include "client/view/gui/arrow_image_files.hpp"
#include "client/view/gui/button_keys.hpp"
#include "client/view/gui/option_menu_marks.hpp"
#include "client/view/gui/plain_widget_style.hpp"
#include "client/view/gui/theme_colours.hpp"
#include "client/view/gui/theme_style_sheet.hpp"
#include "client/view/gui/theme_styles.hpp"
#include "client/view/gui/util/qt_strings.hpp"

namespace torvix {
namespace {

using A = StyleAttribute;

// Typed reads of the attributes collected for a plain widget.
class Collected {
public:
    // The pointers returned by text, font and relief point into this map, so they must not outlive
    // the object.
    explicit Collected(StyleAttributes attributes) : attributes_(std::move(attributes)) {}

    // Gives nothing when the attribute is missing, is not a text or cannot be read as a colour, so
    // a bad colour leaves the widget's own in place.
    [[nodiscard]] std::optional<QColor> colour(A attribute) const {
        const auto* text = get<std::string>(attribute);
        if (text == nullptr) return std::nullopt;
        const QColor colour = to_qcolor(*text);
        return colour.isValid() ? std::optional(colour) : std::nullopt;
    }
    [[nodiscard]] std::optional<int> number(A attribute) const {
        const auto* value = get<int>(attribute);
        return value ? std::optional(*value) : std::nullopt;
    }
    [[nodiscard]] const std::string* text(A attribute) const { return get<std::string>(attribute); }
    [[nodiscard]] const FontSpec* font() const { return get<FontSpec>(A::FONT); }
    [[nodiscard]] const Relief* relief() const { return get<Relief>(A::RELIEF); }

private:
    // A value of another type gives null just as a missing one does, so callers need a single
    // check.
    template <typename T>
    [[nodiscard]] const T* get(A attribute) const {
        const auto found = attributes_.find(attribute);
        return found == attributes_.end() ? nullptr : std::get_if<T>(&found->second);
    }

    StyleAttributes attributes_;
};

// Without a group, setColor writes the active, inactive and disabled colours at once.
void set_colour(QPalette& palette, QPalette::ColorRole role, const std::optional<QColor>& colour) {
    if (colour) palette.setColor(role, *colour);
}

void set_colour(QPalette& palette, QPalette::ColorGroup group, QPalette::ColorRole role,
                const std::optional<QColor>& colour) {
    if (colour) palette.setColor(group, role, *colour);
}

// Background, text and selection colours into a palette copy.
QPalette palette_with(const QWidget& widget, const Collected& c) {
    // Starting from the widget's present palette keeps the roles that the style does not set.
    QPalette palette = widget.palette();
    // Both roles take the background because plain widgets fill themselves with Window and text
    // views with Base.
    set_colour(palette, QPalette::Window, c.colour(A::BACKGROUND));
    set_colour(palette, QPalette::Base, c.colour(A::BACKGROUND));
    set_colour(palette, QPalette::Text, c.colour(A::FOREGROUND));
    set_colour(palette, QPalette::WindowText, c.colour(A::FOREGROUND));
    set_colour(palette, QPalette::Highlight, c.colour(A::SELECT_BACKGROUND));
    // This must follow the general highlight, which writes every group and would overwrite the
    // inactive colour.
    set_colour(palette, QPalette::Inactive, QPalette::Highlight, c.colour(A::INACTIVE_SELECT_BACKGROUND));
    set_colour(palette, QPalette::HighlightedText, c.colour(A::SELECT_FOREGROUND));
    return palette;
}

void set_pointer(QWidget& widget, const Collected& c) {
    const std::string* name = c.text(A::CURSOR);
    if (name == nullptr) return;
    QWidget* target = &widget;
    // The viewport covers the content of a scroll area and can have a cursor of its own, so the
    // pointer is set there.
    if (auto* area = qobject_cast<QAbstractScrollArea*>(&widget)) target = area->viewport();
    target->setCursor(cursor_of_name(*name));
}

// A frame's relief and border width as Qt frame settings.
void set_frame_border(QFrame& frame, const Collected& c) {
    const Relief* relief = c.relief();
    const std::optional<int> width = c.number(A::BORDER_WIDTH);
    // With neither value set the frame stays as it was. A width alone counts as FLAT and so draws
    // no border; a relief alone keeps the frame's present line width.
    if (relief == nullptr && !width) return;
    const Relief shape = relief ? *relief : Relief::FLAT;
    const int line = width.value_or(frame.lineWidth());
    if (line <= 0) {
        frame.setFrameStyle(QFrame::NoFrame);
        return;
    }
    switch (shape) {
        case Relief::FLAT:
            frame.setFrameStyle(QFrame::NoFrame);
            return;
        case Relief::SOLID:
            frame.setFrameStyle(QFrame::Box | QFrame::Plain);
            break;
        case Relief::GROOVE:
            frame.setFrameStyle(QFrame::Box | QFrame::Sunken);
            break;
        case Relief::RIDGE:
            frame.setFrameStyle(QFrame::Box | QFrame::Raised);
            break;
        case Relief::SUNKEN:
            frame.setFrameStyle(QFrame::Panel | QFrame::Sunken);
            break;
        case Relief::RAISED:
            frame.setFrameStyle(QFrame::Panel | QFrame::Raised);
            break;
    }
    // A shaded box is drawn twice its line width wide; halve it to keep the total width.
    const bool shaded_box = shape == Relief::GROOVE || shape == Relief::RIDGE;
    // A GROOVE of 4 gets a line width of 2 and is drawn 4 wide. A width of 1 would halve to 0 and
    // vanish, so it is held at 1.
    frame.setLineWidth(shaded_box ? std::max(1, line / 2) : line);
    // The middle line adds to the width of a box, so it has to be 0 for the total to come out
    // right.
    frame.setMidLineWidth(0);
}

void set_inner_padding(QWidget& widget, const Collected& c) {
    const std::optional<int> x = c.number(A::INNER_PADDING_X);
    const std::optional<int> y = c.number(A::INNER_PADDING_Y);
    if (!x && !y) return;
    // An axis that the style leaves out keeps its old margins on both sides.
    const QMargins old = widget.contentsMargins();
    const int left = x.value_or(old.left());
    const int top = y.value_or(old.top());
    widget.setContentsMargins(left, top, x.value_or(old.right()), y.value_or(old.bottom()));
}

// Matching on the property keeps a widget's own sheet from spreading to children that do not carry
// the same style name. The quotes are needed because style names contain dots.
std::string selector_of(std::string_view style) {
    return std::string("*[") + STYLE_PROPERTY + "=\"" + std::string(style) + "\"]";
}

// The name has the form "#rrggbb", so "#345" comes out as "#334455"; no colour gives an empty
// text.
std::string colour_text(const std::optional<QColor>& colour) {
    return colour ? colour->name().toStdString() : std::string{};
}

// The border (plus the focus border inside it) and padding of a text editor as a style sheet.
std::string text_style_sheet(std::string_view style, const Collected& c) {
    const std::string selector = selector_of(style);
    // A style sheet border is a single line, so both widths are added and share one colour: a
    // border of 1 and a focus thickness of 2 give 3px.
    const int border = c.number(A::BORDER_WIDTH).value_or(0) + c.number(A::FOCUS_THICKNESS).value_or(0);
    const std::string unfocused = colour_text(c.colour(A::FOCUS_COLOUR_UNFOCUSED));
    const std::string focused = colour_text(c.colour(A::FOCUS_COLOUR));
    std::string sheet = selector + " {";
    if (border <= 0) {
        sheet += " border: none;";
    } else {
        // A transparent border still takes up its width, so the text does not move when the focus
        // colour appears.
        sheet +=
            " border: " + std::to_string(border) + "px solid " + (unfocused.empty() ? "transparent" : unfocused) + ";";
    }
    // The padding is painted with the text's background, not left to show what lies below.
    if (const std::string background = colour_text(c.colour(A::BACKGROUND)); !background.empty()) {
        sheet += " background-color: " + background + ";";
    }
    if (const auto x = c.number(A::INNER_PADDING_X), y = c.number(A::INNER_PADDING_Y); x || y) {
        // The vertical padding comes first in a style sheet. An axis that is not set counts as 0:
        // only X set to 4 gives "padding: 0px 4px".
        sheet += " padding: " + std::to_string(y.value_or(0)) + "px " + std::to_string(x.value_or(0)) + "px;";
    }
    sheet += " }\n";
    // Only the colour changes with the focus; the width stays that of the rule above.
    if (border > 0 && !focused.empty()) sheet += selector + ":focus { border-color: " + focused + "; }\n";
    return sheet;
}

void set_caret(QWidget& widget, const Collected& c) {
    const std::optional<int> width = c.number(A::CARET_WIDTH);
    if (!width) return;
    // The two editor classes are not derived from each other, so at most one of these casts
    // succeeds; other widgets are left alone.
    if (auto* edit = qobject_cast<QTextEdit*>(&widget)) edit->setCursorWidth(*width);
    if (auto* edit = qobject_cast<QPlainTextEdit*>(&widget)) edit->setCursorWidth(*width);
}

// A down arrow pointer, which Qt does not have among its shapes.
QCursor down_arrow_cursor() {
    QPixmap pixmap(16, 16);
    // A new pixmap has undefined content, so it is cleared before drawing.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.moveTo(6, 1);
    path.lineTo(10, 1);
    path.lineTo(10, 9);
    path.lineTo(14, 9);
    path.lineTo(8, 15);
    path.lineTo(2, 9);
    path.lineTo(6, 9);
    path.closeSubpath();
    // The white outline keeps the black arrow visible on dark backgrounds.
    painter.setPen(QPen(Qt::white, 1));
    painter.setBrush(Qt::black);
    painter.drawPath(path);
    // Painting has to be finished before the pixmap is handed to the cursor.
    painter.end();
    // The hot spot is the tip of the arrow, the point (8, 15) of the path.
    return QCursor(pixmap, 8, 15);
}

}  // namespace

QColor to_qcolor(const HexColour& colour) {
    return QColor(colour.red(), colour.green(), colour.blue());
}

// A text that Qt cannot read gives an invalid colour, not an error; Collected::colour tests for
// that.
QColor to_qcolor(std::string_view colour) {
    return QColor::fromString(to_qstring(colour));
}

QFont to_qfont(const FontSpec& font) {
    // QFont takes this size in points, not pixels.
    QFont qfont(to_qstring(font.family), font.size, font.bold ? QFont::Bold : QFont::Normal, font.italic);
    return qfont;
}

QCursor cursor_of_name(std::string_view name) {
    if (name == "xterm") return QCursor(Qt::IBeamCursor);
    if (name == "watch") return QCursor(Qt::WaitCursor);
    if (name == "hand2") return QCursor(Qt::PointingHandCursor);
    if (name == "sb_down_arrow") return down_arrow_cursor();
    // Any name not listed gives the ordinary arrow, so a misspelt cursor name shows no error.
    return QCursor(Qt::ArrowCursor);
}

const StyleRegistry& configure_theme_styles(QApplication& application) {
    const StyleRegistry& styles = theme_style_registry();
    application.setWindowIcon(application_icon());
    // Fusion draws flat and takes its colours from the palette: the plain base the styles sit on.
    QApplication::setStyle(QStyleFactory::create("Fusion"));
    // The theme's own families come with the application where the system has none (Windows).
    for (const std::filesystem::path& refused : load_application_fonts(RESOURCE_PATH / "fonts").refused_files) {
        // A refused font file is only logged, and the start goes on with whatever font Qt finds
        // instead.
        qWarning("Font file '%s' could not be loaded", path_to_qstring(refused).toUtf8().constData());
    }
    QApplication::setFont(to_qfont(Font::NORMAL));
    // The emoji family is registered as a substitute for both text families, so Qt can fall back
    // to it for characters they lack.
    for (const std::string_view family : {Font::SANS, Font::MONO_FAMILY}) {
        QFont::insertSubstitution(to_qstring(family), to_qstring(Font::EMOJI_FAMILY));
    }

    QPalette palette;
    palette.setColor(QPalette::Window, to_qcolor(BaseColour::PANEL_BACK));
    palette.setColor(QPalette::WindowText, to_qcolor(BaseColour::PANEL_FORE));
    palette.setColor(QPalette::Base, to_qcolor(BaseColour::VALUE_BACK));
    palette.setColor(QPalette::AlternateBase, to_qcolor(BaseColour::PANEL_BACK));
    palette.setColor(QPalette::Text, to_qcolor(BaseColour::VALUE_FORE));
    palette.setColor(QPalette::Button, to_qcolor(HexColour("#345")));
    palette.setColor(QPalette::ButtonText, to_qcolor(HexColour("#FFF")));
    palette.setColor(QPalette::Highlight, to_qcolor(HexColour("#CCC")));
    palette.setColor(QPalette::Inactive, QPalette::Highlight, to_qcolor(HexColour("#AAA")));
    palette.setColor(QPalette::HighlightedText, to_qcolor(HexColour("#000")));
    palette.setColor(QPalette::ToolTipBase, to_qcolor(BaseColour::VALUE_BACK));
    palette.setColor(QPalette::ToolTipText, to_qcolor(BaseColour::VALUE_FORE));
    palette.setColor(QPalette::PlaceholderText, to_qcolor(HexColour("#888")));
    // This has to come after the general colours, since those calls also fill the disabled group.
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        palette.setColor(QPalette::Disabled, role, to_qcolor(HexColour("#333")));
    }
    QApplication::setPalette(palette);
    // A disabled menu entry is engraved in a shade of the panel, not in the base style's near
    // white, which made it look almost like an enabled one.
    QPalette menu_palette = palette;
    // The rest of the palette is a copy, so menus differ from other widgets in this one colour.
    menu_palette.setColor(QPalette::Disabled, QPalette::Light, to_qcolor(BaseColour::PANEL_BACK.lighten()));
    QApplication::setPalette(menu_palette, "QMenu");

    // Qt blinks with equal halves; the cycle keeps the text style's 600 ms on plus 300 ms off.
    const auto on = styles.lookup(Style::Generic::TEXT, A::CARET_ON_TIME);
    const auto off = styles.lookup(Style::Generic::TEXT, A::CARET_OFF_TIME);
    // An attribute that is missing or left empty holds no int; Qt's own flash time then stays in
    // force.
    if (on && off && std::holds_alternative<int>(*on) && std::holds_alternative<int>(*off)) {
        // Qt expects the length of the whole cycle: 600 + 300 gives 900 ms, shown as 450 on and
        // 450 off.
        QApplication::setCursorFlashTime(std::get<int>(*on) + std::get<int>(*off));
    }

    // The sheet builder asks for arrow images through this function, by direction and colour, and
    // gets a path back for each.
    const auto arrow_image = [](std::string_view direction, std::string_view colour) {
        return ArrowImageFiles::shared().path(direction, colour);
    };
    application.setStyleSheet(to_qstring(build_application_style_sheet(styles, arrow_image)));
    return styles;
}

void set_widget_style(QWidget& widget, std::string_view style) {
    // This comes before the early return below, so it runs at every call for a button, even when
    // the style name is unchanged.
    if (auto* button = qobject_cast<QPushButton*>(&widget)) press_button_on_return(*button);
    const QString name = to_qstring(style);
    // Polishing again is costly, so a repeated call with the same name stops here.
    if (widget.property(STYLE_PROPERTY).toString() == name) return;
    widget.setProperty(STYLE_PROPERTY, name);
    // Style sheet rules keyed on a property are matched when a widget is polished.
    widget.style()->unpolish(&widget);
    widget.style()->polish(&widget);
    widget.update();
}

QFont get_font_of_themed_widget(const QWidget& widget) {
    // Qt puts polishing off until a widget is first shown; before that, font() would not yet
    // include the font from the style sheet.
    widget.ensurePolished();
    return widget.font();
}

QFont get_font_of_themed_widget() {
    return QApplication::font();
}

// The short forms use the theme's shared registry; the forms that take a registry do the work and
// accept any other one.
void apply_text_style(QWidget& widget, std::string_view style) {
    apply_text_style(widget, style, theme_style_registry());
}
void apply_frame_style(QWidget& widget, std::string_view style) {
    apply_frame_style(widget, style, theme_style_registry());
}
void apply_canvas_style(QWidget& widget, std::string_view style) {
    apply_canvas_style(widget, style, theme_style_registry());
}
void apply_optionmenu_style(QComboBox& menu, std::string_view style) {
    apply_optionmenu_style(menu, style, theme_style_registry());
}

void apply_text_style(QWidget& widget, std::string_view style, const StyleRegistry& styles) {
    const Collected c(collect_style_attributes(styles, style, PlainWidgetKind::TEXT));
    // The palette is read before the style sheet is set, because a sheet can change the palette
    // that the widget reports.
    const QPalette palette = palette_with(widget, c);
    // The property must be in place first, since the selector of the sheet matches on it.
    widget.setProperty(STYLE_PROPERTY, to_qstring(style));
    widget.setStyleSheet(to_qstring(text_style_sheet(style, c)));
    widget.setPalette(palette);
    // Without a font in the style the widget keeps the one it has.
    if (const FontSpec* font = c.font()) widget.setFont(to_qfont(*font));
    set_caret(widget, c);
    set_pointer(widget, c);
}

void apply_frame_style(QWidget& widget, std::string_view style, const StyleRegistry& styles) {
    const Collected c(collect_style_attributes(styles, style, PlainWidgetKind::FRAME));
    const QPalette palette = palette_with(widget, c);
    widget.setProperty(STYLE_PROPERTY, to_qstring(style));
    widget.setPalette(palette);
    // A plain QWidget does not paint its background unless this is on, and the palette's colour
    // would not show.
    widget.setAutoFillBackground(true);
    // A widget that is not a QFrame has no border to set, so relief and border width are passed
    // over.
    if (auto* frame = qobject_cast<QFrame*>(&widget)) set_frame_border(*frame, c);
    set_inner_padding(widget, c);
    set_pointer(widget, c);
}

void apply_canvas_style(QWidget& widget, std::string_view style, const StyleRegistry& styles) {
    const Collected c(collect_style_attributes(styles, style, PlainWidgetKind::CANVAS));
    const QPalette palette = palette_with(widget, c);
    widget.setProperty(STYLE_PROPERTY, to_qstring(style));
    widget.setPalette(palette);
    widget.setAutoFillBackground(true);
    if (auto* area = qobject_cast<QAbstractScrollArea*>(&widget)) {
        // The viewport is a widget of its own lying on the area, so it needs the palette and the
        // filling as well.
        area->viewport()->setPalette(palette);
        area->viewport()->setAutoFillBackground(true);
    }
    // A scroll area is also a QFrame, so a scrolling canvas goes through both branches.
    if (auto* frame = qobject_cast<QFrame*>(&widget)) set_frame_border(*frame, c);
    set_inner_padding(widget, c);
    set_pointer(widget, c);
}

void apply_optionmenu_style(QComboBox& menu, std::string_view style, const StyleRegistry& styles) {
    const Collected c(collect_style_attributes(styles, style, PlainWidgetKind::OPTION_MENU));
    // Dropping the leading star turns *[...] into QComboBox[...], which limits the rules to the
    // combo box.
    const std::string selector = "QComboBox" + selector_of(style).substr(1);
    std::string sheet;
    if (const auto x = c.number(A::PADDING_X), y = c.number(A::PADDING_Y); x || y) {
        // Negative padding is raised to 0, and an axis that is not set counts as 0.
        sheet += selector + " { padding: " + std::to_string(std::max(0, y.value_or(0))) + "px " +
                 std::to_string(std::max(0, x.value_or(0))) + "px; }\n";
    }
    std::string view;
    // Adds a declaration only for a colour that is set; if none is, view stays empty and no rule
    // for the drop-down list is written.
    const auto add = [&view](std::string_view name, const std::optional<QColor>& colour) {
        if (colour) view += " " + std::string(name) + ": " + colour->name().toStdString() + ";";
    };
    add("color", c.colour(A::MENU_FOREGROUND));
    add("background-color", c.colour(A::MENU_BACKGROUND));
    add("selection-color", c.colour(A::MENU_ACTIVE_FOREGROUND));
    add("selection-background-color", c.colour(A::MENU_ACTIVE_BACKGROUND));
    if (!view.empty()) sheet += selector + " QAbstractItemView {" + view + " }\n";
    // The check colour does not go into the sheet but to the object that holds the menu's marks.
    if (const auto check = c.colour(A::MENU_CHECK_COLOUR)) option_menu_marks_of(menu).set_check_colour(*check);
    // The style name has to be on the widget before its own sheet arrives, whose selectors match
    // on it.
    set_widget_style(menu, style);
    // This replaces any sheet the menu had, so nothing remains of a style applied earlier.
    menu.setStyleSheet(to_qstring(sheet));
}

}  // namespace torvix

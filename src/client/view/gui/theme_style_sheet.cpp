/*
 * Turns the theme's styles into the text of a Qt style sheet. The whole-sheet function orders the
 * style names and passes each to the single-style function, which looks up the style's class in a
 * table, builds a selector from the Qt class and resolves the attributes. The table row's writer
 * then appends its rules through a RuleWriter. Attributes that are missing come back as empty
 * text, and the writer drops such declarations, so Qt keeps whatever applied before. Nothing is
 * kept between calls; the tables are constant.
 */
#include "client/view/gui/theme_style_sheet.hpp"

#include <algorithm>
#include <functional>

namespace torvix {
namespace {

using A = StyleAttribute;

// The resolved attributes of one style, with typed access.
class Resolved {
public:
    explicit Resolved(StyleAttributes attributes) : attributes_(std::move(attributes)) {}

    // An absent attribute, one holding another type and an empty string all give the fallback.
    // With the default fallback the result is empty, which RuleWriter::rule takes as "leave this
    // declaration out".
    [[nodiscard]] std::string text(A attribute, std::string_view fallback = {}) const {
        const auto found = attributes_.find(attribute);
        if (found != attributes_.end()) {
            if (const auto* value = std::get_if<std::string>(&found->second); value && !value->empty()) return *value;
        }
        return std::string(fallback);
    }
    // Unlike text(), this treats zero as a set value: an ARROW_SIZE of 0 returns 0, not the
    // fallback.
    [[nodiscard]] int number(A attribute, int fallback = 0) const {
        const auto found = attributes_.find(attribute);
        if (found != attributes_.end()) {
            if (const auto* value = std::get_if<int>(&found->second)) return *value;
        }
        return fallback;
    }
    // Returns null when no font is set. Otherwise the pointer leads into attributes_, so it must
    // not be kept longer than this object.
    [[nodiscard]] const FontSpec* font() const {
        const auto found = attributes_.find(A::FONT);
        return found == attributes_.end() ? nullptr : std::get_if<FontSpec>(&found->second);
    }

private:
    StyleAttributes attributes_;
};

std::string px(int pixels) {
    return std::to_string(pixels) + "px";
}

// One rule: "selector { declarations }", skipped when it would be empty.
class RuleWriter {
public:
    explicit RuleWriter(std::string& out) : out_(out) {}

    // Declarations with an empty value are skipped. One with an empty name has its value written
    // as it stands, which lets font_of() pass several declarations in one string. That value must
    // not end in a semicolon, because one is added here. For example, color "#FFF" with an empty
    // background-color gives a block holding only "color: #FFF;".
    void rule(const std::string& selector, const std::vector<std::pair<std::string_view, std::string>>& declarations) {
        std::string body;
        for (const auto& [name, value] : declarations) {
            if (value.empty()) continue;
            body += "    ";
            if (!name.empty()) {
                body += name;
                body += ": ";
            }
            body += value;
            body += ";\n";
        }
        if (body.empty()) return;
        out_ += selector + " {\n" + body + "}\n";
    }
    // Appends without any check, so the caller supplies selector, braces and line ends. It serves
    // the arrow blocks, whose declarations are already finished text.
    void raw(std::string_view text) { out_ += text; }

private:
    // Held by reference, so the string must outlive the writer.
    std::string& out_;
};

std::string font_of(const Resolved& r) {
    const FontSpec* font = r.font();
    return font == nullptr ? std::string{} : font_declarations(*font);
}

// The vertical amount comes first, as style sheets expect. PADDING_Y 1 with PADDING_X -8 gives
// "1px 0px". The result is never empty, so rules using it always set a padding.
std::string padding_of(const Resolved& r) {
    // Qt has no negative padding; a negative amount means "as tight as possible".
    return px(std::max(0, r.number(A::PADDING_Y))) + " " + px(std::max(0, r.number(A::PADDING_X)));
}

// A missing, zero or negative width gives an explicit "none", which removes the border instead of
// leaving the base style's own. Any other width is drawn solid; the relief is not consulted.
std::string border_of(const Resolved& r, std::string_view fallback_colour) {
    const int width = r.number(A::BORDER_WIDTH);
    if (width <= 0) return "none";
    return px(width) + " solid " + r.text(A::BORDER_COLOUR, fallback_colour);
}

// A small solid triangle pointing down, drawn from borders, for option menus.
std::string down_arrow(const std::string& colour) {
    // With a box of no size, the borders meet in the middle: the transparent 4px sides cut the 5px
    // top border into a triangle 8px wide and 5px high. Only declarations are returned, so the
    // caller adds the selector and braces.
    return "    width: 0px;\n    height: 0px;\n    border-left: 4px solid transparent;\n"
           "    border-right: 4px solid transparent;\n    border-top: 5px solid " +
           colour + ";\n";
}

// Builds the same kind of triangle for any of the four directions. For "up" the solid side is
// "bottom", left and right become transparent 4px borders, and top gets no border at all. An
// unknown direction finds no solid side, so nothing coloured is drawn.
std::string arrow(const std::string& colour, std::string_view towards) {
    // The border on the side opposite to the pointing direction carries the colour.
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 4> OPPOSITE{
        {{"up", "bottom"}, {"down", "top"}, {"left", "right"}, {"right", "left"}}};
    std::string solid;
    for (const auto& [direction, side] : OPPOSITE) {
        if (direction == towards) solid = side;
    }
    std::string sides;
    const bool vertical = towards == "up" || towards == "down";
    for (const std::string_view side : {"left", "right", "top", "bottom"}) {
        // The two sides across the pointing direction are the transparent ones that shape the
        // slopes.
        const bool across = vertical ? (side == "left" || side == "right") : (side == "top" || side == "bottom");
        if (side == solid) {
            sides += "    border-" + std::string(side) + ": 5px solid " + colour + ";\n";
        } else if (across) {
            sides += "    border-" + std::string(side) + ": 4px solid transparent;\n";
        }
    }
    return "    width: 0px;\n    height: 0px;\n" + sides;
}

void label_rules(RuleWriter& w, const std::string& s, const Resolved& r) {
    w.rule(s, {{"color", r.text(A::FOREGROUND)},
               {"background-color", r.text(A::BACKGROUND)},
               {"padding", padding_of(r)},
               {"border", border_of(r, "")},
               {"", font_of(r)}});
}

void button_rules(RuleWriter& w, const std::string& s, const Resolved& r) {
    w.rule(s, {{"color", r.text(A::FOREGROUND)},
               {"background-color", r.text(A::BACKGROUND)},
               {"border", border_of(r, "")},
               {"padding", padding_of(r)},
               {"", font_of(r)}});
    // The state rules are equally specific, so in Qt the last match wins. A button being pressed
    // is normally hovered too, so pressed must follow hover, and disabled comes last to override
    // both.
    w.rule(s + ":hover", {{"background-color", r.text(A::ACTIVE_BACKGROUND)}});
    w.rule(s + ":pressed", {{"background-color", r.text(A::PRESSED_BACKGROUND)}});
    w.rule(s + ":disabled",
           {{"color", r.text(A::DISABLED_FOREGROUND)}, {"background-color", r.text(A::DISABLED_BACKGROUND)}});
}

void checkbox_rules(RuleWriter& w, const std::string& s, const Resolved& r) {
    w.rule(s, {{"color", r.text(A::FOREGROUND)},
               {"background-color", r.text(A::BACKGROUND)},
               {"padding", padding_of(r)},
               {"border", border_of(r, "")},
               {"", font_of(r)}});
    w.rule(s + ":hover", {{"background-color", r.text(A::ACTIVE_BACKGROUND)}});
    w.rule(s + ":pressed", {{"background-color", r.text(A::PRESSED_BACKGROUND)}});
    // Only the text colour changes here, unlike on buttons, which also take a disabled back.
    w.rule(s + ":disabled", {{"color", r.text(A::DISABLED_FOREGROUND)}});
}

void option_menu_rules(RuleWriter& w, const std::string& s, const Resolved& r) {
    w.rule(s, {{"color", r.text(A::FOREGROUND)},
               {"background-color", r.text(A::BACKGROUND)},
               {"border", border_of(r, "")},
               {"padding", padding_of(r)},
               {"", font_of(r)}});
    w.rule(s + ":hover", {{"background-color", r.text(A::ACTIVE_BACKGROUND)}});
    // On a combo box, ":on" matches while its popup is open, so the pressed colour stays for as
    // long as the list is shown.
    w.rule(s + ":on", {{"background-color", r.text(A::PRESSED_BACKGROUND)}});
    w.rule(s + ":disabled",
           {{"color", r.text(A::DISABLED_FOREGROUND)}, {"background-color", r.text(A::DISABLED_BACKGROUND)}});
    w.rule(s + "::drop-down", {{"border", "none"}, {"width", px(16)}, {"subcontrol-position", "center right"}});
    // The arrow takes ARROW_COLOUR and, failing that, the text colour. The disabled arrow below
    // also falls back to the normal text colour, so an arrow without its own colour still follows
    // the text.
    w.raw(s + "::down-arrow {\n" + down_arrow(r.text(A::ARROW_COLOUR, r.text(A::FOREGROUND))) + "}\n");
    w.raw(s + "::down-arrow:disabled {\n" + down_arrow(r.text(A::DISABLED_FOREGROUND, r.text(A::FOREGROUND))) + "}\n");
    // The popup list is a view inside the combo box, so it is reached by a descendant selector and
    // needs its own colours and font.
    w.rule(s + " QAbstractItemView", {{"color", r.text(A::MENU_FOREGROUND)},
                                      {"background-color", r.text(A::MENU_BACKGROUND)},
                                      {"selection-color", r.text(A::MENU_ACTIVE_FOREGROUND)},
                                      {"selection-background-color", r.text(A::MENU_ACTIVE_BACKGROUND)},
                                      {"border", "1px solid " + r.text(A::BORDER_COLOUR, "#000")},
                                      {"outline", "none"},
                                      {"", font_of(r)}});
}

void notebook_rules(RuleWriter& w, const std::string& s, const Resolved& r) {
    w.rule(s + "::pane",
           {{"background-color", r.text(A::BACKGROUND)}, {"border", "1px solid " + r.text(A::BORDER_COLOUR, "#FFF")}});
    // The child selector reaches direct children only, so widgets nested deeper in a page are not
    // matched by this rule.
    w.rule(s + " > QWidget", {{"background-color", r.text(A::BACKGROUND)}});
}

// The selector passed in already ends in "QTabBar::tab", so the states below apply to single tabs.
// Border width and padding are fixed here, and the style's own values for them are not read.
void notebook_tab_rules(RuleWriter& w, const std::string& s, const Resolved& r) {
    w.rule(s, {{"color", r.text(A::FOREGROUND)},
               {"background-color", r.text(A::BACKGROUND)},
               {"border", "1px solid " + r.text(A::BORDER_COLOUR, "#FFF")},
               {"padding", "2px 8px"},
               {"", font_of(r)}});
    w.rule(s + ":selected",
           {{"color", r.text(A::SELECTED_FOREGROUND)}, {"background-color", r.text(A::SELECTED_BACKGROUND)}});
    // Placed after ":selected", so hovering over the selected tab shows the active colours.
    w.rule(s + ":hover", {{"color", r.text(A::ACTIVE_FOREGROUND)}, {"background-color", r.text(A::ACTIVE_BACKGROUND)}});
    w.rule(s + ":pressed",
           {{"color", r.text(A::PRESSED_FOREGROUND)}, {"background-color", r.text(A::PRESSED_BACKGROUND)}});
    w.rule(s + ":disabled",
           {{"color", r.text(A::DISABLED_FOREGROUND)}, {"background-color", r.text(A::DISABLED_BACKGROUND)}});
}

void progress_bar_rules(RuleWriter& w, const std::string& s, const Resolved& r) {
    w.rule(s, {{"color", r.text(A::FOREGROUND)},
               {"background-color", r.text(A::BACKGROUND, "#333")},
               {"border", "none"},
               {"text-align", "center"},
               {"", font_of(r)}});
    // The chunk is the filled part of the bar. Without a BAR_COLOUR the whole rule is left out.
    w.rule(s + "::chunk", {{"background-color", r.text(A::BAR_COLOUR)}});
}

void scrollbar_rules(RuleWriter& w, const std::string& s, const Resolved& r) {
    // This one size sets the bar's thickness, the length of the end buttons, the margins that make
    // room for them and the smallest handle length, so these stay in step.
    const int size = r.number(A::ARROW_SIZE, 17);
    const std::string border = "1px solid " + r.text(A::BORDER_COLOUR, "#000");
    const std::string bar = r.text(A::BAR_COLOUR);
    const std::string arrows = r.text(A::ARROW_COLOUR, "#FFF");
    // The margin order is top, right, bottom, left. A size of 17 gives "17px 0px 17px 0px", which
    // keeps a button's length free at both ends; the horizontal bar does the same at left and
    // right.
    w.rule(s + ":vertical", {{"background-color", r.text(A::TROUGH_COLOUR)},
                             {"width", px(size)},
                             {"margin", px(size) + " 0px " + px(size) + " 0px"},
                             {"border", "none"}});
    w.rule(s + ":horizontal", {{"background-color", r.text(A::TROUGH_COLOUR)},
                               {"height", px(size)},
                               {"margin", "0px " + px(size) + " 0px " + px(size)},
                               {"border", "none"}});
    w.rule(s + "::handle", {{"background-color", bar}, {"border", border}});
    // Without a minimum, the handle would shrink to a sliver when the content is very long.
    w.rule(s + "::handle:vertical", {{"min-height", px(size)}});
    w.rule(s + "::handle:horizontal", {{"min-width", px(size)}});
    w.rule(s + "::handle:hover", {{"background-color", r.text(A::ACTIVE_BACKGROUND)}});
    w.rule(s + "::handle:pressed", {{"background-color", r.text(A::PRESSED_BACKGROUND)}});
    w.rule(s + "::add-line, " + s + "::sub-line", {{"background-color", bar}, {"border", border}});
    w.rule(s + "::add-line:hover, " + s + "::sub-line:hover", {{"background-color", r.text(A::ACTIVE_BACKGROUND)}});
    w.rule(s + "::add-line:pressed, " + s + "::sub-line:pressed",
           {{"background-color", r.text(A::PRESSED_BACKGROUND)}});
    // The margin origin puts the buttons in the strips kept free by the bar's margin; by default
    // they would be placed against a different rectangle. The add-line is the button at the bottom
    // or right, the sub-line the one at the top or left.
    w.rule(s + "::add-line:vertical",
           {{"height", px(size)}, {"subcontrol-position", "bottom"}, {"subcontrol-origin", "margin"}});
    w.rule(s + "::sub-line:vertical",
           {{"height", px(size)}, {"subcontrol-position", "top"}, {"subcontrol-origin", "margin"}});
    w.rule(s + "::add-line:horizontal",
           {{"width", px(size)}, {"subcontrol-position", "right"}, {"subcontrol-origin", "margin"}});
    w.rule(s + "::sub-line:horizontal",
           {{"width", px(size)}, {"subcontrol-position", "left"}, {"subcontrol-origin", "margin"}});
    w.raw(s + "::up-arrow:vertical {\n" + arrow(arrows, "up") + "}\n");
    w.raw(s + "::down-arrow:vertical {\n" + arrow(arrows, "down") + "}\n");
    w.raw(s + "::left-arrow:horizontal {\n" + arrow(arrows, "left") + "}\n");
    w.raw(s + "::right-arrow:horizontal {\n" + arrow(arrows, "right") + "}\n");
    // Clearing the areas on both sides of the handle lets the trough colour show through.
    w.rule(s + "::add-page, " + s + "::sub-page", {{"background", "none"}});
}

void paned_window_rules(RuleWriter& w, const std::string& s, const Resolved& r) {
    w.rule(s + "::handle", {{"background-color", r.text(A::BACKGROUND)}});
}

// Links a style class to the Qt class that selects its widgets and to the function that writes its
// rules.
struct ThemedClass {
    std::string_view style_class;
    std::string_view qt_class;
    void (*write)(RuleWriter&, const std::string&, const Resolved&);
};

// The notebook and its tabs share one Qt class and differ only in writer and selector suffix. The
// array size must match the rows: a larger count would add a row whose write pointer is null.
constexpr std::array<ThemedClass, 8> THEMED_CLASSES{{
    {"TLabel", "QLabel", label_rules},
    {"TButton", "QPushButton", button_rules},
    {"TCheckbutton", "QCheckBox", checkbox_rules},
    {"TMenubutton", "QComboBox", option_menu_rules},
    {"TNotebook", "QTabWidget", notebook_rules},
    {"TNotebook.Tab", "QTabWidget", notebook_tab_rules},
    {"TProgressbar", "QProgressBar", progress_bar_rules},
    {"TScrollbar", "QScrollBar", scrollbar_rules},
}};

constexpr ThemedClass PANED_WINDOW{"TPanedwindow", "QSplitter", paned_window_rules};

// Returns a pointer into the constant tables, or null when the style's class is in neither.
// PANED_WINDOW is not in the array, so it is checked separately.
const ThemedClass* themed_class_of(std::string_view style) {
    const std::string_view name = style_class_name(style);
    if (name == PANED_WINDOW.style_class) return &PANED_WINDOW;
    for (const auto& themed : THEMED_CLASSES) {
        if (themed.style_class == name) return &themed;
    }
    return nullptr;
}

}  // namespace

// The family is quoted because names such as "Liberation Sans" contain a space. Weight and slant
// are written even when normal, so a plain font overrides a bold or italic rule. The last
// declaration has no semicolon, since RuleWriter::rule adds it.
std::string font_declarations(const FontSpec& font) {
    return std::string("font-family: \"") + std::string(font.family) + "\"; font-size: " + std::to_string(font.size) +
           "pt; font-weight: " + (font.bold ? "bold" : "normal") +
           "; font-style: " + (font.italic ? "italic" : "normal");
}

std::string build_themed_style_rules(const StyleRegistry& styles, std::string_view style) {
    const ThemedClass* themed = themed_class_of(style);
    if (themed == nullptr) return {};
    const bool class_style = style == themed->style_class;
    std::string selector(themed->qt_class);
    // A class style keeps the bare Qt class and so reaches every widget of that type. A named
    // style adds a test on STYLE_PROPERTY, so only widgets carrying exactly that name match.
    if (!class_style) selector += std::string("[") + STYLE_PROPERTY + "=\"" + std::string(style) + "\"]";
    // Appended after the property test, so the name is looked for on the tab widget and not on its
    // tab bar.
    if (themed->style_class == "TNotebook.Tab") selector += " QTabBar::tab";
    std::string out;
    RuleWriter writer(out);
    // The temporary Resolved lives until this call ends, which covers any font pointer the writer
    // takes from it.
    themed->write(writer, selector, Resolved(styles.resolve(style)));
    return out;
}

std::string build_application_style_sheet(const StyleRegistry& styles) {
    std::vector<std::string> names = styles.style_names();
    // Class styles first, so that the property rules that follow override them.
    std::stable_sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        // True sorts before false here because of the ">". The stable sort keeps the registry's
        // order within each group, so one named style followed by two class styles becomes the two
        // class styles, in the same order, and then the named one.
        return (a == style_class_name(a)) > (b == style_class_name(b));
    });
    std::string sheet;
    // A style whose class is not in the tables adds an empty string, so it needs no filtering
    // first.
    for (const auto& name : names) sheet += build_themed_style_rules(styles, name);
    return sheet;
}

}  // namespace torvix

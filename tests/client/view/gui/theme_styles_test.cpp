/*
 * Checks the theme's style registry and the Qt style sheet text built from it. The values come
 * from the shared theme_style_registry(): lookup() fetches one attribute of a style, while
 * resolve() gathers a style's attributes together with the inherited ones. The later tests hand
 * the same registry to the style sheet builders and search the resulting text for selectors. No
 * widget is created, so what Qt makes of the rules is not tested here.
 */
#include "client/view/gui/theme_styles.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "client/view/gui/theme_style_sheet.hpp"

namespace torvix {
namespace {

using A = StyleAttribute;

std::string text_of(std::string_view style, A attribute) {
    const auto value = theme_style_registry().lookup(style, attribute);
    return value && std::holds_alternative<std::string>(*value) ? std::get<std::string>(*value) : "<none>";
}

TEST(ThemeStyles, HoverAndPressedShades) {
    struct Case {
        std::string_view style;
        std::string normal;
        std::string hover;
        std::string pressed;
    };
    // The scroll bar has no normal background but still has the two other shades. The generic
    // check box goes back to its normal #444 when pressed, unlike the table's, which steps from
    // #333 through #555 to #777.
    const std::vector<Case> cases{
        {Style::Generic::BUTTON, "#345", "#567", "#789"},      {Style::Generic::WIDE_BUTTON, "#345", "#567", "#789"},
        {Style::InTable::OPTION_MENU, "#345", "#567", "#789"}, {Style::Generic::SCROLLBAR, "<none>", "#567", "#789"},
        {Style::InTable::CHECKBOX, "#333", "#555", "#777"},    {Style::OnValueFrame::CHECKBOX, "#333", "#555", "#777"},
        {Style::Generic::CHECKBOX, "#444", "#666", "#444"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(text_of(c.style, A::BACKGROUND), c.normal) << c.style;
        EXPECT_EQ(text_of(c.style, A::ACTIVE_BACKGROUND), c.hover) << c.style;
        EXPECT_EQ(text_of(c.style, A::PRESSED_BACKGROUND), c.pressed) << c.style;
    }
}

TEST(ThemeStyles, DerivedStylesKeepWhatTheyDoNotSet) {
    const StyleRegistry& styles = theme_style_registry();
    // The wide button only widens its padding.
    EXPECT_EQ(styles.lookup(Style::Generic::WIDE_BUTTON, A::PADDING_X), StyleValue(10));
    // The plain button's own padding stays at -8, so the 10 set for the wide button has not leaked
    // back into the style it derives from.
    EXPECT_EQ(styles.lookup(Style::Generic::BUTTON, A::PADDING_X), StyleValue(-8));
    EXPECT_EQ(styles.lookup(Style::Generic::WIDE_BUTTON, A::BORDER_COLOUR), StyleValue(std::string("#9AB")));
    // Table labels: header colours over the table padding over the generic label font.
    const StyleAttributes header = styles.resolve(Style::InTable::HEADER_LABEL);
    // Each value here comes from a different level: the colours from the header, the paddings 6
    // and 2 from the table's labels and the font from the generic label. A level that replaced its
    // parent instead of adding to it would make at() throw.
    EXPECT_EQ(header.at(A::BACKGROUND), StyleValue(std::string("#533")));
    EXPECT_EQ(header.at(A::FOREGROUND), StyleValue(std::string("#FFF")));
    EXPECT_EQ(header.at(A::PADDING_X), StyleValue(6));
    EXPECT_EQ(header.at(A::PADDING_Y), StyleValue(2));
    EXPECT_EQ(header.at(A::FONT), StyleValue(Font::NORMAL));
    // The log frame pads inside the panel background of the generic frame.
    EXPECT_EQ(styles.lookup(Style::Generic::LOG_FRAME, A::BACKGROUND), StyleValue(std::string("#444")));
    EXPECT_EQ(styles.lookup(Style::Generic::LOG_FRAME, A::INNER_PADDING_X), StyleValue(2));
    EXPECT_EQ(styles.lookup(Style::Generic::SORTABLE_HEADER_CANVAS, A::FOCUS_THICKNESS), StyleValue(0));
}

TEST(ThemeStyles, EveryThemedStyleGetsStyleSheetRulesKeyedOnItsName) {
    // Named styles are matched by widget class plus the tvxStyle property. The last four entries
    // are matched by class or subcontrol alone, so they reach widgets that were given no style
    // name.
    const std::vector<std::pair<std::string_view, std::string>> themed{
        {Style::Generic::TITLE_LABEL, "QLabel[tvxStyle=\"TitleAppName.TLabel\"]"},
        {Style::InTable::SUB_HEADER_LABEL, "QLabel[tvxStyle=\"SubHeader.Table.TLabel\"]"},
        {Style::OnDialog::StatusLabel::ERROR, "QLabel[tvxStyle=\"Error.Status.TLabel\"]"},
        {Style::Generic::WIDE_BUTTON, "QPushButton[tvxStyle=\"Wide.TButton\"]"},
        {Style::InTable::CHECKBOX, "QCheckBox[tvxStyle=\"Table.TCheckbutton\"]"},
        {Style::Generic::PROGRESS_BAR, "QProgressBar[tvxStyle=\"Horizontal.TProgressbar\"]"},
        {Style::Generic::LABEL, "QLabel {"},
        {Style::Generic::NOTEBOOK_TAB, "QTabWidget QTabBar::tab {"},
        {Style::Generic::SCROLLBAR, "QScrollBar:vertical {"},
        {Style::Generic::PANED_WINDOW, "QSplitter::handle {"},
    };
    const StyleRegistry& styles = theme_style_registry();
    for (const auto& [style, selector] : themed) {
        ASSERT_TRUE(styles.contains(style)) << style;
        // Searching for the selector alone leaves the declarations inside the rule free to change.
        EXPECT_NE(build_themed_style_rules(styles, style).find(selector), std::string::npos) << style;
    }
    // Plain widget styles are copied onto their widgets, not matched by the style sheet.
    for (const std::string_view plain : {Style::Generic::FRAME, Style::Generic::TEXT, Style::OnCard::SUMMARY_TEXT}) {
        ASSERT_TRUE(styles.contains(plain)) << plain;
        EXPECT_EQ(build_themed_style_rules(styles, plain), "") << plain;
    }
}

TEST(ThemeStyles, ClassRulesComeBeforeTheRulesThatOverrideThem) {
    const std::string sheet = build_application_style_sheet(theme_style_registry());
    const auto plain_label = sheet.find("QLabel {");
    const auto value_label = sheet.find("QLabel[tvxStyle=\"Value.TLabel\"]");
    // Both positions must be real before they are compared: npos is the largest size_t, so a
    // missing value label rule would otherwise pass as coming later.
    ASSERT_NE(plain_label, std::string::npos);
    ASSERT_NE(value_label, std::string::npos);
    EXPECT_LT(plain_label, value_label);
}

}  // namespace
}  // namespace torvix

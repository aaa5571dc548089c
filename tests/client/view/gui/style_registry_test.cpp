/*
 * Checks how StyleRegistry finds values by following a dotted style name to ever shorter names,
 * and how collect_style_attributes narrows the result to what one kind of widget takes. Tests of
 * the rules fill a small registry through configure and then query it, with lookup for a single
 * optional value and resolve for the merged set. The others read theme_style_registry, so their
 * expected colours and sizes are the theme's own and must change together with it.
 */
#include "client/view/gui/style_registry.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "client/view/gui/plain_widget_style.hpp"
#include "client/view/gui/theme_styles.hpp"

namespace torvix {
namespace {

using A = StyleAttribute;

// The parent is what follows the first dot, one step at a time, and a name without a dot has an
// empty parent, which ends the chain. The style class is not simply the last part:
// "Value.Table.TLabel" gives "TLabel", yet "TNotebook.Tab" stays whole.
TEST(StyleRegistry, DottedNamesInheritFromTheRestOfTheName) {
    const std::vector<std::pair<std::string_view, std::string_view>> cases{
        {"Sortable.Header.XCanvas", "Header.XCanvas"},
        {"Header.XCanvas", "XCanvas"},
        {"XCanvas", ""},
        {"TNotebook.Tab", "Tab"},
    };
    for (const auto& [name, parent] : cases) EXPECT_EQ(parent_style_name(name), parent) << name;

    const std::vector<std::pair<std::string_view, std::string_view>> classes{
        {"Value.Table.TLabel", "TLabel"},
        {"TLabel", "TLabel"},
        {"TNotebook.Tab", "TNotebook.Tab"},
        {"Horizontal.TProgressbar", "TProgressbar"},
    };
    for (const auto& [name, style_class] : classes) EXPECT_EQ(style_class_name(name), style_class) << name;
}

TEST(StyleRegistry, TableTextTakesCaretFontAndSelectionFromTextWithItsOwnPaddingAndColours) {
    const StyleRegistry& styles = theme_style_registry();
    const StyleAttributes text = styles.resolve(Style::Generic::TEXT);
    const StyleAttributes table = styles.resolve(Style::InTable::EDITABLE_TEXT);

    // These attributes must be equal in both styles. Presence is asserted first, so a missing one
    // stops the test and shows its enum number.
    for (const A inherited :
         {A::FONT, A::CARET_COLOUR, A::CARET_WIDTH, A::CARET_ON_TIME, A::CARET_OFF_TIME, A::SELECT_BACKGROUND,
          A::SELECT_FOREGROUND, A::INACTIVE_SELECT_BACKGROUND, A::CURSOR, A::FOCUS_THICKNESS}) {
        ASSERT_TRUE(table.contains(inherited)) << static_cast<int>(inherited);
        EXPECT_EQ(table.at(inherited), text.at(inherited)) << static_cast<int>(inherited);
    }
    // Fixed values back up the comparison above, which would also pass if both styles held the
    // same wrong value.
    EXPECT_EQ(table.at(A::FONT), StyleValue(Font::EDIT));
    EXPECT_EQ(table.at(A::CARET_WIDTH), StyleValue(2));

    const std::vector<std::pair<A, StyleValue>> own{
        {A::INNER_PADDING_X, 6},
        {A::INNER_PADDING_Y, 2},
        {A::FOREGROUND, std::string("#DDD")},
        {A::BACKGROUND, std::string("#345")},
        {A::FOCUS_COLOUR, std::string("#FFF")},
        {A::FOCUS_COLOUR_UNFOCUSED, std::string("#345")},
    };
    for (const auto& [attribute, value] : own) {
        // The lookup result is optional, and an empty one equals no value, so a missing attribute
        // fails here as well.
        EXPECT_EQ(styles.lookup(Style::InTable::EDITABLE_TEXT, attribute), value) << static_cast<int>(attribute);
    }
    // The table style's padding of 6 must not reach the style it inherits from, which keeps 4.
    EXPECT_EQ(styles.lookup(Style::Generic::TEXT, A::INNER_PADDING_X), StyleValue(4));
}

TEST(StyleRegistry, NearerStyleWinsAndConfigureMerges) {
    StyleRegistry styles;
    styles.configure("XFrame", {{A::BACKGROUND, std::string("#444")}, {A::BORDER_WIDTH, 0}});
    styles.configure("Header.XFrame", {{A::BACKGROUND, std::string("#533")}});
    // A second call for the same name adds to the first: the relief joins the background "#533"
    // instead of replacing the whole entry.
    styles.configure("Header.XFrame", {{A::RELIEF, Relief::GROOVE}});

    EXPECT_EQ(styles.lookup("Header.XFrame", A::BACKGROUND), StyleValue(std::string("#533")));
    EXPECT_EQ(styles.lookup("Header.XFrame", A::RELIEF), StyleValue(Relief::GROOVE));
    EXPECT_EQ(styles.lookup("Header.XFrame", A::BORDER_WIDTH), StyleValue(0));
    // An undefined link in the chain is skipped.
    EXPECT_EQ(styles.lookup("Big.Header.XFrame", A::BACKGROUND), StyleValue(std::string("#533")));
    // No style in the chain sets a font, and "Other" is neither defined nor has a parent. Both
    // give an empty result, not a default value.
    EXPECT_FALSE(styles.lookup("Header.XFrame", A::FONT).has_value());
    EXPECT_FALSE(styles.lookup("Other", A::BACKGROUND).has_value());

    const StyleAttributes resolved = styles.resolve("Header.XFrame");
    // The three are the background and relief of "Header.XFrame" and the border width of "XFrame".
    // The background is set in both but counts once, with the nearer value.
    EXPECT_EQ(resolved.size(), 3u);
    EXPECT_EQ(resolved.at(A::BACKGROUND), StyleValue(std::string("#533")));
}

TEST(PlainWidgetStyle, CopiesNumbersEvenWhenEmptyOrZeroButNoEmptyOrMistypedValue) {
    StyleRegistry styles;
    // The base style holds a usable value for each attribute that the derived style sets badly, so
    // a fallback to the parent would show up in the result.
    styles.configure("XFrame", {{A::BACKGROUND, std::string("#444")},
                                {A::BORDER_WIDTH, 3},
                                {A::CURSOR, std::string("xterm")},
                                {A::INNER_PADDING_X, 9}});
    styles.configure("Odd.XFrame", {{A::BACKGROUND, std::string("")},       // empty: the widget keeps its own
                                    {A::BORDER_WIDTH, 0},                   // zero: copied
                                    {A::INNER_PADDING_X, std::string("")},  // empty number: copied as 0
                                    {A::CURSOR, 5},                         // wrong type: skipped
                                    {A::RELIEF, Relief::SUNKEN},
                                    {A::FONT, Font::BOLD}});  // not a frame attribute

    const StyleAttributes frame = collect_style_attributes(styles, "Odd.XFrame", PlainWidgetKind::FRAME);
    // Background and cursor are missing altogether: an empty or mistyped value hides the parent's
    // "#444" and "xterm" and is then dropped. The empty padding becomes 0, not the parent's 9.
    const StyleAttributes expected{{A::BORDER_WIDTH, 0}, {A::INNER_PADDING_X, 0}, {A::RELIEF, Relief::SUNKEN}};
    EXPECT_EQ(frame, expected);

    // With valid values the same kind copies background and cursor too, so their absence above
    // comes from the values and not from the kind.
    const StyleAttributes base = collect_style_attributes(styles, "XFrame", PlainWidgetKind::FRAME);
    const StyleAttributes expected_base{{A::BACKGROUND, std::string("#444")},
                                        {A::BORDER_WIDTH, 3},
                                        {A::CURSOR, std::string("xterm")},
                                        {A::INNER_PADDING_X, 9}};
    EXPECT_EQ(base, expected_base);
}

TEST(PlainWidgetStyle, EachKindCopiesItsOwnAttributes) {
    const StyleRegistry& styles = theme_style_registry();
    const auto text = collect_style_attributes(styles, Style::InTable::EDITABLE_TEXT, PlainWidgetKind::TEXT);
    EXPECT_TRUE(text.contains(A::FONT));
    EXPECT_TRUE(text.contains(A::CARET_WIDTH));
    EXPECT_TRUE(text.contains(A::SELECT_BACKGROUND));

    const auto canvas =
        collect_style_attributes(styles, Style::Generic::SORTABLE_HEADER_CANVAS, PlainWidgetKind::CANVAS);
    EXPECT_EQ(canvas.at(A::CURSOR), StyleValue(std::string("sb_down_arrow")));
    EXPECT_EQ(canvas.at(A::BACKGROUND), StyleValue(std::string("#444")));
    // A thickness of zero has to be present in the result, since leaving it out would not be the
    // same as setting it to 0.
    EXPECT_EQ(canvas.at(A::FOCUS_THICKNESS), StyleValue(0));
    EXPECT_FALSE(canvas.contains(A::FONT));

    const auto menu = collect_style_attributes(styles, Style::InTable::OPTION_MENU, PlainWidgetKind::OPTION_MENU);
    const StyleAttributes expected_menu{{A::PADDING_X, 4},
                                        {A::PADDING_Y, 0},
                                        {A::MENU_FOREGROUND, std::string("#FFF")},
                                        {A::MENU_BACKGROUND, std::string("#345")},
                                        {A::MENU_ACTIVE_FOREGROUND, std::string("#FFF")},
                                        {A::MENU_ACTIVE_BACKGROUND, std::string("#567")},
                                        {A::MENU_CHECK_COLOUR, std::string("#FFF")}};
    // Comparing the whole set also catches extras: an attribute outside these seven would fail the
    // test, just as a missing one would.
    EXPECT_EQ(menu, expected_menu);
}

}  // namespace
}  // namespace torvix

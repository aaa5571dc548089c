/*
 * Draws real widgets under the application's theme and checks their pixels, palettes, fonts,
 * cursors and key handling. The fixture installs the theme on the application once, before the
 * first test. A test then styles a widget through set_widget_style() or one of the apply functions
 * and reads the result back from the widget's properties or from a grabbed image. Named label and
 * button styles work through the application's style sheet, while text and frame styles also show
 * up in the widget's own palette, font and margins. Tests that need focus, a popup or key presses
 * first show the window and wait until it is exposed.
 */
#include "client/view/gui/theme.hpp"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontInfo>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <vector>

#include "client/view/gui/arrow_image_files.hpp"
#include "client/view/gui/option_menu_marks.hpp"
#include "client/view/gui/theme_colours.hpp"
#include "client/view/gui/theme_constants.hpp"
#include "client/view/gui/theme_styles.hpp"
#include "support/screenshot.hpp"

namespace torvix {
namespace {

class Theme : public ::testing::Test {
protected:
    // Runs once for the whole suite and needs an existing QApplication, since qApp is dereferenced
    // here. The tests share the installed theme, so none of them should change it on the
    // application.
    static void SetUpTestSuite() { configure_theme_styles(*qApp); }

    // The colour of one pixel of the widget as drawn.
    static QString pixel(QWidget& widget, QPoint at) {
        // The style sheet takes effect when a widget is polished, which normally happens when it
        // is first shown. Polishing here lets widgets that are never shown be measured too. The
        // name is returned in capitals, so expected values must be written as "#99AABB"; direct
        // palette checks below use Qt's lower case instead.
        widget.ensurePolished();
        return widget.grab().toImage().pixelColor(at).name().toUpper();
    }
};

TEST_F(Theme, FontsAreTheLiberationFamiliesAtTheirSizes) {
    struct Case {
        FontSpec font;
        QString family;
        int points;
        bool bold;
        bool italic;
    };
    const std::vector<Case> cases{
        {Font::NORMAL, "Liberation Sans", 11, false, false},
        {Font::TITLE_APP_NAME, "Liberation Sans", 18, false, false},
        {Font::TITLE_VERSION, "Liberation Sans", 14, false, false},
        {Font::BOLD, "Liberation Sans", 11, true, false},
        {Font::ITALIC, "Liberation Sans", 11, false, true},
        {Font::EDIT, "Liberation Sans", 11, false, false},
        {Font::BANNER, "Liberation Sans", 14, false, true},
        {Font::MONO, "Liberation Mono", 11, false, false},
    };
    for (const auto& c : cases) {
        // QFont holds what was asked for, QFontInfo what was matched. If the Liberation fonts were
        // not installed, the family compared below would be that of the substitute.
        const QFontInfo info(to_qfont(c.font));  // what fontconfig actually gave
        EXPECT_EQ(info.family(), c.family) << c.family.toStdString() << " " << c.points;
        EXPECT_EQ(info.pointSize(), c.points);
        EXPECT_EQ(info.bold(), c.bold);
        EXPECT_EQ(info.italic(), c.italic);
    }
    EXPECT_EQ(QFontInfo(get_font_of_themed_widget()).family(), "Liberation Sans");
}

// Hangul and emoji have glyphs of their own; emoji are drawn in colour.
TEST_F(Theme, HangulAndEmojiAreDrawnAndEmojiInColour) {
    QLabel label;
    // Black on white keeps the two counts below apart: white has no saturation and full value,
    // black has a value of 0, so neither counts as coloured and only the text counts as dark.
    label.setStyleSheet("background: white; color: black");
    label.resize(200, 40);
    // Counts strongly coloured and dark pixels of the label showing the text. A yellow such as
    // (255, 200, 0) has saturation 255 and value 255, so it raises the first count and not the
    // second.
    const auto colours_of = [&label](const QString& text) {
        label.setText(text);
        const QImage image = label.grab().toImage();
        int coloured = 0;
        int dark = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor colour = image.pixelColor(x, y);
                if (colour.hsvSaturation() > 120 && colour.value() > 80) ++coloured;
                if (colour.value() < 128) ++dark;
            }
        }
        return std::pair{coloured, dark};
    };
    EXPECT_GT(colours_of(QString::fromUtf8("\U0001F600\U0001F389")).first, 20) << "emoji in colour";
    // A missing glyph shows as the same empty box for every letter; real glyphs differ.
    label.setText(QString::fromUtf8("\uD55C"));
    // The label keeps its fixed 200 by 40 size, so the two images can differ only in the glyph
    // drawn.
    const QImage han = label.grab().toImage();
    label.setText(QString::fromUtf8("\uAD6D"));
    const QImage guk = label.grab().toImage();
    EXPECT_NE(han, guk) << "Hangul syllables have glyphs";
    EXPECT_GT(colours_of(QString::fromUtf8("\uD55C\uAD6D\uC5B4")).second, 20);
}

TEST_F(Theme, ThemedLabelsTakeTheirStyleColoursAndFont) {
    struct Case {
        std::string_view style;
        QString background;
        int points;
    };
    const std::vector<Case> cases{
        {Style::Generic::LABEL, "#444444", 11},
        {Style::Generic::VALUE_LABEL, "#333333", 11},
        {Style::Generic::TITLE_LABEL, "#444444", 18},
        {Style::InTable::HEADER_LABEL, "#553333", 11},
        {Style::InTable::SUB_HEADER_LABEL, "#332233", 11},
        {Style::InTable::NEW_VALUE_LABEL, "#114411", 11},
        {Style::OnDialog::StatusLabel::OKAY, "#006600", 11},
        {Style::OnDialog::StatusLabel::ERROR, "#660000", 11},
    };
    for (const auto& c : cases) {
        QLabel label("Wg");
        // The generic label gets no style name on purpose: an unnamed QLabel must already be
        // covered by the rule for the whole class.
        if (c.style != Style::Generic::LABEL) set_widget_style(label, c.style);
        label.resize(label.sizeHint());
        // The corner pixel lies in the padding around the text, so it shows the background and no
        // part of a letter.
        EXPECT_EQ(pixel(label, {0, 0}), c.background) << c.style;
        EXPECT_EQ(get_font_of_themed_widget(label).pointSize(), c.points) << c.style;
        EXPECT_EQ(QFontInfo(get_font_of_themed_widget(label)).family(), "Liberation Sans") << c.style;
    }
}

TEST_F(Theme, ChangingAStyleLaterRepolishesTheWidget) {
    QLabel label("Wg");
    label.resize(40, 20);
    EXPECT_EQ(pixel(label, {0, 0}), "#444444");
    // The label was already polished by the first pixel() call, and ensurePolished() does nothing
    // a second time. The new colour can therefore only appear if set_widget_style() has the widget
    // polished again.
    set_widget_style(label, Style::InTable::HEADER_LABEL);
    EXPECT_EQ(pixel(label, {0, 0}), "#553333");
    set_widget_style(label, Style::InTable::VALUE_LABEL);
    EXPECT_EQ(pixel(label, {0, 0}), "#333333");
}

TEST_F(Theme, ButtonsCheckBoxesAndOptionMenus) {
    QPushButton button("Search");
    button.resize(button.sizeHint());
    EXPECT_EQ(pixel(button, {0, 0}), "#99AABB");  // the solid border
    // Two pixels in is past the border, on the button's face. Three-digit theme colours double
    // each digit, so the registry's #345 is drawn as #334455.
    EXPECT_EQ(pixel(button, {2, 2}), "#334455");
    button.setEnabled(false);
    // The same pixel now shows the disabled background, which is the colour of the surrounding
    // panel.
    EXPECT_EQ(pixel(button, {2, 2}), "#444444");

    QCheckBox checkbox("Option");
    set_widget_style(checkbox, Style::InTable::CHECKBOX);
    checkbox.resize(checkbox.sizeHint());
    EXPECT_EQ(pixel(checkbox, {0, 0}), "#333333");

    QComboBox menu;
    menu.addItems({"One", "Two"});
    apply_optionmenu_style(menu, Style::InTable::OPTION_MENU);
    menu.resize(menu.sizeHint());
    // The style name has to end up in the tvxStyle property, because that is what the style
    // sheet's selectors compare.
    EXPECT_EQ(menu.property("tvxStyle").toString(), "TMenubutton");
    EXPECT_EQ(pixel(menu, {3, 3}), "#334455");
}

// Pixels of one rectangle of an image, with the lightest and darkest value found.
struct PixelSurvey {
    // Both start values lie just outside the range 0 to 255 of a colour's value, so the first
    // pixel replaces them. An empty area leaves them at -1 and 256.
    int lightest = -1;
    int darkest = 256;
    int count_of_colour = 0;
};

// Visits each pixel of the area, which must lie inside the image. QRect's bottom() and right() are
// the last row and column that belong to it, hence the <= in both loops. Colours are counted by
// exact red, green and blue, so the blended pixels at the edge of antialiased text do not count.
PixelSurvey survey(const QImage& image, const QRect& area, const QColor& counted) {
    PixelSurvey result;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor colour = image.pixelColor(x, y);
            result.lightest = std::max(result.lightest, colour.value());
            result.darkest = std::min(result.darkest, colour.value());
            if (colour.rgb() == counted.rgb()) ++result.count_of_colour;
        }
    }
    return result;
}

// Meant for attributes that the theme sets as a string: the result of lookup() is used without a
// check, and std::get throws for a value of another type.
QColor style_colour(std::string_view style, StyleAttribute attribute) {
    return to_qcolor(std::get<std::string>(*theme_style_registry().lookup(style, attribute)));
}

TEST_F(Theme, DisabledMenuEntriesAreDrawnInTheDisabledColour) {
    QWidget host;
    host.resize(300, 200);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    QMenu menu(&host);
    QAction* enabled = menu.addAction("Copy title");
    QAction* disabled = menu.addAction("Open author profile");
    disabled->setEnabled(false);
    menu.popup(host.mapToGlobal(QPoint(10, 10)));
    // The entries' rectangles and the grabbed image are only meaningful once the popup has been
    // laid out and is on screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
    const QImage image = menu.grab().toImage();
    test_support::save_screenshot(menu, "menu_disabled_entry");
    // The menu has no style of its own in this test; its disabled entries are expected in the
    // disabled foreground of the generic button.
    const QColor disabled_fore = style_colour(Style::Generic::BUTTON, StyleAttribute::DISABLED_FOREGROUND);

    // actionGeometry() is relative to the menu, as is the grabbed image, so each entry's rectangle
    // can be used on the image directly.
    const PixelSurvey on = survey(image, menu.actionGeometry(enabled), disabled_fore);
    const PixelSurvey off = survey(image, menu.actionGeometry(disabled), disabled_fore);
    EXPECT_GE(on.lightest, 0xCC);
    // The text itself in the disabled colour, engraved in a shade no lighter than the panel's
    // lightened background, far from the enabled entries' near white.
    EXPECT_GT(off.count_of_colour, 20);
    // Checking the lightest pixel as well catches a light engraving shadow behind the text, which
    // the count of disabled-colour pixels alone would let through.
    EXPECT_LE(off.lightest, to_qcolor(BaseColour::PANEL_BACK.lighten()).value());
    menu.close();
}

TEST_F(Theme, OptionMenusMarkTheCurrentValueInTheirDropDown) {
    QWidget host;
    host.resize(300, 300);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    QComboBox menu(&host);
    menu.addItems({"default", "none", "custom"});
    apply_optionmenu_style(menu, Style::InTable::OPTION_MENU);
    const QColor check = style_colour(Style::InTable::OPTION_MENU, StyleAttribute::MENU_CHECK_COLOUR);
    menu.move(20, 20);
    menu.show();
    // Two rounds on the same widget show that the mark moves: row 1 must carry it in the first
    // round and be free of it in the second. Row 0 is not current in either.
    for (const int current : {1, 2}) {
        menu.setCurrentIndex(current);
        menu.showPopup();
        QAbstractItemView& list = *menu.view();
        // The drop-down is a window of its own, separate from the host, so it needs its own wait
        // before it is measured and grabbed.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(list.window()));
        // Wide enough for every entry with the mark before it.
        EXPECT_GE(list.viewport()->width(), list.sizeHintForColumn(0));
        const QImage image = list.viewport()->grab().toImage();
        test_support::save_screenshot(*list.window(), QString("option_menu_current_%1").arg(current));
        for (int row = 0; row < menu.count(); ++row) {
            const QRect item = list.visualRect(menu.model()->index(row, 0));
            QStyleOptionViewItem option;
            option.initFrom(list.viewport());
            // The mark is looked for in a strip at the left of the row, as wide as mark_width()
            // gives for the list's own font and state. Leaving out the rest of the row keeps the
            // entry's text from being counted as a mark.
            const QRect mark(item.left(), item.top(), OptionMenuMarks::mark_width(option), item.height());
            const int marked = survey(image, mark, check).count_of_colour;
            if (row == current) {
                EXPECT_GT(marked, 5) << current << " row " << row;
            } else {
                EXPECT_EQ(marked, 0) << current << " row " << row;
            }
        }
        menu.hidePopup();
    }
}

// One key press and the number of clicks it must cause. Enter on the keypad carries
// KeypadModifier, which must not count as a modifier that blocks the press, whereas Shift and
// Control must.
struct ReturnPressCase {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    bool enabled;
    int clicks;
};

TEST_F(Theme, ThemedButtonsAnswerReturnAndEnterAsTheyAnswerSpace) {
    for (const ReturnPressCase& c :
         {ReturnPressCase{"Return", Qt::Key_Return, Qt::NoModifier, true, 1},
          ReturnPressCase{"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier, true, 1},
          ReturnPressCase{"Space", Qt::Key_Space, Qt::NoModifier, true, 1},
          ReturnPressCase{"Shift+Return", Qt::Key_Return, Qt::ShiftModifier, true, 0},
          ReturnPressCase{"Control+Enter", Qt::Key_Enter, Qt::ControlModifier, true, 0},
          ReturnPressCase{"Return when disabled", Qt::Key_Return, Qt::NoModifier, false, 0}}) {
        QPushButton button("Okay");
        // An auto-default QPushButton reacts to Return and Enter by itself. With that switched
        // off, a click from those keys can only come from what the styling added.
        button.setAutoDefault(false);
        set_widget_style(button, Style::Generic::BUTTON);
        // Styled twice, as a restyle does: still one press per key.
        set_widget_style(button, Style::Generic::WIDE_BUTTON);
        button.setEnabled(c.enabled);
        button.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&button));
        int clicks = 0;
        QObject::connect(&button, &QPushButton::clicked, [&clicks] { ++clicks; });
        // Sends both the press and the release. Space clicks a button on release, so a press alone
        // would not compare the keys fairly.
        QTest::keyClick(&button, c.key, c.modifiers);
        EXPECT_EQ(clicks, c.clicks) << c.name;
    }
}

TEST_F(Theme, ScrollBarsAreSeventeenPixelsWide) {
    QScrollBar bar(Qt::Vertical);
    // The width comes from the style sheet, so the bar has to be polished before its size hint can
    // be trusted to reflect it.
    bar.ensurePolished();
    EXPECT_EQ(bar.sizeHint().width(), 17);
}

TEST_F(Theme, TextStyleCopiesColoursFontCaretPaddingAndFocusBorder) {
    QPlainTextEdit text;
    apply_text_style(text, Style::InTable::EDITABLE_TEXT);
    text.resize(200, 60);
    const QPalette palette = text.palette();
    EXPECT_EQ(palette.color(QPalette::Base).name(), "#334455");
    EXPECT_EQ(palette.color(QPalette::Text).name(), "#dddddd");
    // The selection has one colour while the window is active and another while it is not, so each
    // palette group is checked separately.
    EXPECT_EQ(palette.color(QPalette::Active, QPalette::Highlight).name(), "#cccccc");
    EXPECT_EQ(palette.color(QPalette::Inactive, QPalette::Highlight).name(), "#aaaaaa");
    EXPECT_EQ(palette.color(QPalette::HighlightedText).name(), "#000000");
    EXPECT_EQ(QFontInfo(text.font()).family(), "Liberation Sans");
    EXPECT_EQ(text.font().pointSize(), 11);
    EXPECT_EQ(text.cursorWidth(), 2);
    // A text edit is a scroll area: the pointer over the text belongs to the viewport, not to the
    // outer widget.
    EXPECT_EQ(text.viewport()->cursor().shape(), Qt::IBeamCursor);
    EXPECT_EQ(pixel(text, {0, 0}), "#334455");  // unfocused border in the background colour
    // The padding inside the border takes the text's background too, not its parent's.
    QFrame parent;
    // QPlainTextEdit derives from QFrame, so this rule of the parent also matches the text edit
    // inside it. The inner widget's own style has to win, or its padding would turn #888888.
    parent.setStyleSheet(QStringLiteral("QFrame { background-color: #888888; }"));
    QPlainTextEdit inner(&parent);
    apply_text_style(inner, Style::InTable::EDITABLE_TEXT);
    inner.resize(200, 60);
    EXPECT_EQ(pixel(inner, {2, 2}), "#334455");

    text.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&text));
    // Focus only takes effect in an active window, so the window is activated and waited for
    // before the border is read. The same corner pixel that was #334455 without focus must now be
    // white.
    text.activateWindow();
    text.setFocus();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&text));
    EXPECT_EQ(pixel(text, {0, 0}), "#FFFFFF");
}

TEST_F(Theme, TextWidgetsReportTheFontTheirStyleGave) {
    struct Case {
        std::string_view style;
        QString family;
    };
    const std::vector<Case> cases{
        {Style::OnDialog::LOG_TEXT, "Liberation Mono"},
        {Style::Generic::TEXT, "Liberation Sans"},
        {Style::OnCard::SUMMARY_TEXT, "Liberation Sans"},
    };
    for (const auto& c : cases) {
        QPlainTextEdit text;
        apply_text_style(text, c.style);
        // Covers both sides of the helper's result: the family that is really matched and the size
        // that was asked for, since code measuring text relies on this font rather than on the
        // style's name.
        const QFont font = get_font_of_themed_widget(text);
        EXPECT_EQ(QFontInfo(font).family(), c.family) << c.style;
        EXPECT_EQ(font.pointSize(), 11) << c.style;
        EXPECT_GT(QFontMetrics(font).lineSpacing(), 0) << c.style;
    }
    // The summary text asks for the plain pointer, not the text cursor.
    QPlainTextEdit summary;
    apply_text_style(summary, Style::OnCard::SUMMARY_TEXT);
    EXPECT_EQ(summary.viewport()->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(Theme, FrameStyleTakesBackgroundPaddingAndRelief) {
    QFrame frame;
    apply_frame_style(frame, Style::Generic::LOG_FRAME);
    EXPECT_EQ(frame.palette().color(QPalette::Window).name(), "#444444");
    // The margins hold the log frame's inner padding of 2 on all four sides, which keeps child
    // widgets off the edge without a visible frame.
    EXPECT_EQ(frame.contentsMargins(), QMargins(2, 2, 2, 2));
    EXPECT_EQ(frame.frameWidth(), 0);

    QFrame grooved;
    // A registry passed as the last argument is read in place of the theme's, so the test can
    // define a grooved style of its own and leave the shared registry alone.
    StyleRegistry styles;
    styles.configure("Groove.XFrame",
                     {{StyleAttribute::RELIEF, PANEL_RELIEF}, {StyleAttribute::BORDER_WIDTH, PANEL_BORDER_WIDTH}});
    apply_frame_style(grooved, "Groove.XFrame", styles);
    EXPECT_EQ(grooved.frameWidth(), PANEL_BORDER_WIDTH);  // drawn as a groove of that total width
    EXPECT_EQ(grooved.frameShadow(), QFrame::Sunken);

    QFrame header;
    apply_frame_style(header, Style::Generic::HEADER_FRAME);
    header.resize(10, 10);
    // The frame is empty, so its centre shows the background; the pixel proves that the colour is
    // painted and not merely stored in the palette.
    EXPECT_EQ(pixel(header, {5, 5}), "#553333");
}

TEST_F(Theme, EmptyAttributesKeepTheWidgetsOwnButZeroWidthsAreCopied) {
    StyleRegistry styles;
    // An empty string means that the style has no say and the widget keeps its own colour. A width
    // of 0 is a real value and must be copied, so the two may not be treated alike as "nothing
    // set".
    styles.configure("Odd.XFrame", {{StyleAttribute::BACKGROUND, std::string("")},
                                    {StyleAttribute::BORDER_WIDTH, 0},
                                    {StyleAttribute::RELIEF, Relief::SOLID}});
    QFrame frame;
    QPalette own = frame.palette();
    // palette() hands out a copy, so the changed palette has to be set on the frame again. The odd
    // colour makes it plain afterwards whether the style has touched it.
    own.setColor(QPalette::Window, QColor("#123456"));
    frame.setPalette(own);
    frame.setFrameStyle(QFrame::Box | QFrame::Plain);
    // Starting from a width of 3 makes the copied 0 visible; a frame that began at 0 would pass
    // even if the width were ignored.
    frame.setLineWidth(3);
    ASSERT_EQ(frame.frameWidth(), 3);

    apply_frame_style(frame, "Odd.XFrame", styles);
    EXPECT_EQ(frame.palette().color(QPalette::Window).name(), "#123456");
    EXPECT_EQ(frame.frameWidth(), 0);
}

TEST_F(Theme, CanvasStyleSetsBackgroundAndPointer) {
    QFrame canvas;
    apply_canvas_style(canvas, Style::Generic::SORTABLE_HEADER_CANVAS);
    canvas.resize(20, 20);
    EXPECT_EQ(pixel(canvas, {10, 10}), "#444444");
    // BitmapCursor is the shape Qt reports for a cursor made from an image.
    EXPECT_EQ(canvas.cursor().shape(), Qt::BitmapCursor);  // Qt has no down-arrow shape of its own
    EXPECT_EQ(canvas.frameWidth(), 0);
}

TEST_F(Theme, ArrowImageFilesAreDrawnOnceInTheirColour) {
    ArrowImageFiles files;
    const std::string up = files.path("up", "#FFF");
    ASSERT_FALSE(up.empty());
    // The second request for the same direction and colour must return the same path, while
    // another colour needs a file of its own, or one arrow would overwrite the other.
    EXPECT_EQ(files.path("up", "#FFF"), up);
    const std::string grey = files.path("up", "#333");
    EXPECT_NE(grey, up);
    const QImage image(QString::fromStdString(up));
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.pixelColor(image.width() / 2, image.height() / 2).name(), "#ffffff");
    // Near the corner the image must be fully transparent, so that only the arrow covers whatever
    // it is drawn on. The centre pixel checked above lies inside the arrow.
    EXPECT_EQ(image.pixelColor(1, 1).alpha(), 0);
    EXPECT_EQ(QImage(QString::fromStdString(grey)).pixelColor(image.width() / 2, image.height() / 2).name(), "#333333");
}

}  // namespace
}  // namespace torvix

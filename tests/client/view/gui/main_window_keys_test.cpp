// The main window from the keyboard: every result panel shows the focus it takes, the copy key
// copies what the menu's plain-text copy does, Ctrl+L and Ctrl+F reach the query entry, and the
// option rows fit the window's first size.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFontMetrics>
#include <QImage>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <vector>

#include "client/view/gui/main_window.hpp"
#include "client/view/gui/panels/table_list_panel.hpp"
#include "client/view/gui/panels/table_list_view.hpp"
#include "client/view/gui/panels/tease_card_list_panel.hpp"
#include "client/view/gui/panels/text_matches_panel.hpp"
#include "client/view/gui/tease_match_list.hpp"
#include "client/view/gui/theme.hpp"
#include "client/view/gui/theme_fonts.hpp"
#include "client/view/gui/widgets/scrollable_canvas.hpp"
#include "client/view/gui/widgets/styled_canvas.hpp"
#include "main_window_test_support.hpp"

namespace torvix {
namespace {

using main_window_test::make_data_set;

class MainWindowKeysTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { configure_theme_styles(*qApp); }

    void SetUp() override {
        window_ = new MainWindow(make_data_set(12));
        window_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window_));
        QApplication::processEvents();
    }
    void TearDown() override { delete window_.data(); }

    [[nodiscard]] TableListPanel& table() const { return *window_->findChild<TableListPanel*>("table_list_panel"); }
    [[nodiscard]] TeaseCardListPanel& cards() const {
        return *window_->findChild<TeaseCardListPanel*>("card_list_panel");
    }
    [[nodiscard]] TextMatchesPanel& text() const {
        return *window_->findChild<TextMatchesPanel*>("text_matches_panel");
    }
    [[nodiscard]] QWidget& query_entry() const { return *window_->findChild<QWidget*>("query_entry"); }
    [[nodiscard]] QWidget& table_view() const { return table().view(); }
    [[nodiscard]] QWidget& card_canvas() const { return cards().canvas(); }
    [[nodiscard]] QWidget& text_canvas() const { return text().scrollable_canvas().canvas(); }

    // Where a click lands in each panel: the second row, the second card, the text pages.
    struct Panel {
        const char* name;
        QWidget* target;
        QPoint click;
    };
    [[nodiscard]] std::vector<Panel> panels() const {
        const int row_height = table().geometry().row_height();
        return {{"table", table().view().viewport(), QPoint(10, row_height + row_height / 2)},
                {"cards", &card_canvas(), QPoint(20, 152 + 10)},
                {"text", &text_canvas(), QPoint(20, 40)}};
    }

    // The focus mark shown over a widget, if any: a visible mark of the widget's own size beside it.
    [[nodiscard]] static QWidget* shown_focus_mark(QWidget& widget) {
        if (widget.parentWidget() == nullptr) return nullptr;
        for (QWidget* mark : widget.parentWidget()->findChildren<QWidget*>("focus_mark", Qt::FindDirectChildrenOnly)) {
            if (mark->isVisible() && mark->geometry() == widget.geometry()) return mark;
        }
        return nullptr;
    }

    // The widget that has the focus, or its scroll area when the focus is in a viewport.
    [[nodiscard]] QWidget* focused() const { return QApplication::focusWidget(); }

    void save_screenshot(const QString& name) const {
        if (const QByteArray directory = qgetenv("TORVIX_SCREENSHOT_DIR"); !directory.isEmpty()) {
            window_->grab().save(QString::fromLocal8Bit(directory) + "/" + name + ".png");
        }
    }

    // The menu's plain-text copy of the match.
    [[nodiscard]] QString menu_copy(int index, PopupOrigin origin) const {
        const TeaseMatch& match = window_->values().list_of_tease_matches.get()->at(static_cast<std::size_t>(index));
        QMenu* menu = window_->make_tease_menu(match, origin);
        const QString entry = origin == PopupOrigin::TEASE_CARD ? "Copy Card" : "Copy Row";
        QString text;
        for (QAction* action : menu->actions()) {
            if (action->text() != entry) continue;
            for (QAction* format : action->menu()->actions()) {
                if (format->text() == "as Plain Text") format->trigger();
            }
            text = QApplication::clipboard()->text();
        }
        delete menu;
        return text;
    }

    QPointer<MainWindow> window_;
};

TEST_F(MainWindowKeysTest, EveryResultPanelTakesTheFocusWithAVisibleMark) {
    save_screenshot("keys_start");
    for (const Panel& panel : panels()) {
        SCOPED_TRACE(panel.name);
        QTest::mouseClick(panel.target, Qt::LeftButton, {}, panel.click);
        QApplication::processEvents();
        QWidget* holder = focused();
        ASSERT_NE(holder, nullptr);
        EXPECT_TRUE(holder == panel.target || holder->isAncestorOf(panel.target));
        QWidget* mark = shown_focus_mark(*holder);
        ASSERT_NE(mark, nullptr);
        // The mark is painted: the holder's left edge is white in the window's picture.
        const QImage image = window_->grab().toImage();
        const QPoint edge = holder->mapTo(window_, QPoint(0, holder->height() / 2));
        EXPECT_EQ(image.pixelColor(edge).name().toUpper(), "#FFFFFF");
        save_screenshot(QString("keys_focus_%1").arg(panel.name));
    }
    // Only the panel with the focus shows it.
    EXPECT_EQ(shown_focus_mark(table_view()), nullptr);
    EXPECT_EQ(shown_focus_mark(card_canvas()), nullptr);
}

TEST_F(MainWindowKeysTest, ShiftTabFromTheQueryEntryLandsWhereTheFocusShows) {
    query_entry().setFocus();
    ASSERT_EQ(focused(), &query_entry());
    QTest::keyClick(&query_entry(), Qt::Key_Backtab, Qt::ShiftModifier);
    QApplication::processEvents();
    ASSERT_NE(focused(), nullptr);
    EXPECT_EQ(focused(), &text_canvas()) << focused()->objectName().toStdString();
    EXPECT_NE(shown_focus_mark(*focused()), nullptr);
    save_screenshot("keys_shift_tab");
    // And Tab from there goes back round to the entry.
    QTest::keyClick(focused(), Qt::Key_Tab);
    EXPECT_EQ(focused(), &query_entry());
}

TEST_F(MainWindowKeysTest, ControlLAndControlFFocusTheQueryEntryFromEveryPanel) {
    for (const Qt::Key key : {Qt::Key_L, Qt::Key_F}) {
        for (const Panel& panel : panels()) {
            SCOPED_TRACE(std::string(panel.name) + (key == Qt::Key_L ? " Ctrl+L" : " Ctrl+F"));
            QTest::mouseClick(panel.target, Qt::LeftButton, {}, panel.click);
            ASSERT_NE(focused(), &query_entry());
            QTest::keyClick(focused(), key, Qt::ControlModifier);
            EXPECT_EQ(focused(), &query_entry());
        }
    }
}

TEST_F(MainWindowKeysTest, TheCopyKeyCopiesWhatTheMenusPlainTextCopyDoes) {
    struct Case {
        const char* name;
        PopupOrigin origin;
    };
    const std::vector<Panel> all = panels();
    for (const Case& c : {Case{"row", PopupOrigin::LIST_ROW}, Case{"card", PopupOrigin::TEASE_CARD}}) {
        SCOPED_TRACE(c.name);
        const Panel& panel = c.origin == PopupOrigin::LIST_ROW ? all[0] : all[1];
        QTest::mouseClick(panel.target, Qt::LeftButton, {}, panel.click);
        for (const Qt::Key key : {Qt::Key_Home, Qt::Key_Down, Qt::Key_Down}) QTest::keyClick(focused(), key);
        ASSERT_EQ(window_->values().selected_tease_index.get(), 2);
        const QString expected = menu_copy(2, c.origin);
        ASSERT_FALSE(expected.isEmpty());
        QApplication::clipboard()->setText("before");
        QTest::keyClick(focused(), Qt::Key_C, Qt::ControlModifier);
        EXPECT_EQ(QApplication::clipboard()->text(), expected);
    }
}

// Every widget of a row of options, with the frame it must fit in.
void expect_fitting_and_apart(const QWidget& frame, const std::vector<QWidget*>& widgets) {
    for (std::size_t i = 0; i < widgets.size(); ++i) {
        const QWidget& widget = *widgets[i];
        SCOPED_TRACE(widget.objectName().toStdString());
        ASSERT_TRUE(widget.isVisible());
        // Not cut: as wide and high as it asks to be (a wrapping label: as its widest word, and
        // as high as its lines at its width), and wholly inside the frame.
        if (widget.hasHeightForWidth()) {
            EXPECT_GE(widget.width(), widget.minimumSizeHint().width());
            EXPECT_GE(widget.height(), widget.heightForWidth(widget.width()));
        } else {
            EXPECT_GE(widget.width(), widget.sizeHint().width());
            EXPECT_GE(widget.height(), widget.sizeHint().height());
        }
        const QRect in_frame(widget.mapTo(&frame, QPoint(0, 0)), widget.size());
        EXPECT_TRUE(frame.rect().contains(in_frame))
            << in_frame.x() << "," << in_frame.y() << " " << in_frame.width() << "x" << in_frame.height() << " in "
            << frame.width() << "x" << frame.height();
        for (std::size_t j = i + 1; j < widgets.size(); ++j) {
            const QRect other(widgets[j]->mapTo(&frame, QPoint(0, 0)), widgets[j]->size());
            EXPECT_FALSE(in_frame.intersects(other)) << "overlaps " << widgets[j]->objectName().toStdString();
        }
    }
}

TEST_F(MainWindowKeysTest, OptionRowsNeitherOverlapNorCutAtTheFirstSize) {
    ASSERT_EQ(window_->size(), QSize(1024, 600));
    save_screenshot("keys_option_rows");
    QWidget& text_panel = text();
    expect_fitting_and_apart(text_panel, {text_panel.findChild<QCheckBox*>("only_matching_pages_check_box"),
                                          text_panel.findChild<QCheckBox*>("abbreviate_check_box"),
                                          text_panel.findChild<QCheckBox*>("page_refs_check_box")});
    QWidget& browse = *window_->findChild<QWidget*>("browse_panel");
    auto* summary = browse.findChild<QPushButton*>("generate_summary_button");
    expect_fitting_and_apart(browse, {summary, browse.findChild<QCheckBox*>("only_matching_pages_check_box"),
                                      browse.findChild<QCheckBox*>("abbreviate_check_box"),
                                      browse.findChild<QCheckBox*>("page_refs_check_box")});
    // The button's caption keeps a margin from its border on both sides.
    const int caption = summary->fontMetrics().horizontalAdvance("Generate");
    EXPECT_GE(summary->width(), caption + 2 * 8);
}

// The middle of the bright pixels of each banner line, from the top of a panel's picture.
std::vector<int> banner_line_middles(const QImage& image, int top, int line_height, int lines) {
    std::vector<int> middles;
    for (int line = 0; line < lines; ++line) {
        int left = image.width();
        int right = -1;
        for (int y = top + line * line_height; y < top + (line + 1) * line_height && y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (qGray(image.pixel(x, y)) < 0x99) continue;
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
        middles.push_back(right < 0 ? -1 : (left + right) / 2);
    }
    return middles;
}

TEST_F(MainWindowKeysTest, EveryPanelCentresTheLinesOfItsBanner) {
    window_->values().selected_tease_index.set(std::nullopt);
    window_->values().list_of_tease_matches.set(make_tease_match_list());
    QApplication::processEvents();
    save_screenshot("keys_banners");
    const QFontMetrics metrics(to_qfont(Font::BANNER));
    const std::vector<std::pair<const char*, QWidget*>> panels{
        {"table", table().view().viewport()}, {"cards", &card_canvas()}, {"text", &text_canvas()}};
    for (const auto& [name, widget] : panels) {
        SCOPED_TRACE(name);
        const QImage image = widget->grab().toImage();
        // "no", "matching", "teases", each about the panel's middle.
        for (const int middle : banner_line_middles(image, 4, metrics.lineSpacing(), 3)) {
            EXPECT_NEAR(middle, widget->width() / 2, 3);
        }
    }
}

}  // namespace
}  // namespace torvix

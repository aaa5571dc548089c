#include "client/view/gui/dialogs/splash_dialog.hpp"

#include <gtest/gtest.h>
#include <pthread.h>

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QThread>
#include <QTimer>
#include <QWindow>
#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

#include "client/view/gui/theme.hpp"
#include "client/view/gui/util/run_worker_routine.hpp"
#include "client/view/gui/widgets/log_text.hpp"
#include "client/view/gui/widgets/styled_text.hpp"
#include "support/screenshot.hpp"

namespace torvix {
namespace {

QString log_of(const SplashDialog& splash) { return splash.log_text().textbox().toPlainText(); }

void close_by_window_manager(QWidget& window) {
    QCloseEvent close;
    QApplication::sendEvent(&window, &close);
}

class SplashDialogTest : public ::testing::Test {
protected:
    SplashDialog splash;
};

TEST_F(SplashDialogTest, WorkerCallsArriveInOrderEachBeforeTheNext) {
    splash.enter_scope();
    ASSERT_TRUE(splash.windowHandle()->isExposed());
    // Every bar change, seen on the GUI thread, with the log's last line at that moment.
    std::vector<std::pair<int, QString>> seen;
    auto* bar = splash.findChild<QProgressBar*>();
    QObject::connect(bar, &QProgressBar::valueChanged, &splash, [&](int value) {
        const QStringList lines = log_of(splash).split('\n', Qt::SkipEmptyParts);
        seen.emplace_back(value, lines.isEmpty() ? QString() : lines.back());
        EXPECT_EQ(QThread::currentThread(), splash.thread());
    });
    std::string worker_name;
    const int result = run_worker_routine<int>(
        [&] {
            char name[16] = {};
            pthread_getname_np(pthread_self(), name, sizeof name);
            worker_name = name;
            for (int i = 1; i <= 100; ++i) {
                splash.normal_printer().writeln("line " + std::to_string(i));
                splash.set_progress_percentage(i);
            }
            splash.set_action_text("Loading");
            splash.set_activity_category("Initialise");
            splash.set_activity_text("Load manifest");
            return 7;
        },
        splash, "GUI startup", 1);
    EXPECT_EQ(result, 7);
    EXPECT_EQ(worker_name, "GUI startup");
    ASSERT_EQ(seen.size(), 100U);
    for (int i = 1; i <= 100; ++i) {
        EXPECT_EQ(seen[i - 1].first, i);
        EXPECT_EQ(seen[i - 1].second, QString("line %1").arg(i));
    }
    EXPECT_EQ(splash.action_text(), "Loading");
    EXPECT_EQ(splash.category_text(), "Initialise:");
    EXPECT_EQ(splash.activity_text(), "Load manifest");
    splash.leave_scope();
    EXPECT_FALSE(splash.isVisible());
    EXPECT_FALSE(splash.is_log_expanded());
}

TEST_F(SplashDialogTest, StatusLinesClearWhatFollowsThem) {
    splash.set_subtitle_text("1.0.0, 2024-01-01");
    splash.set_action_text("Startup");
    splash.set_activity_category("Command line");
    splash.set_activity_text("Parse");
    EXPECT_EQ(splash.subtitle_text(), "1.0.0, 2024-01-01");
    EXPECT_EQ(splash.category_text(), "Command line:");
    EXPECT_EQ(splash.activity_text(), "Parse");
    splash.set_activity_category("Starting");
    EXPECT_EQ(splash.category_text(), "Starting:");
    EXPECT_EQ(splash.activity_text(), "");
    splash.set_activity_text("Waiting for PID 7");
    splash.set_action_text("Loading");
    EXPECT_EQ(splash.action_text(), "Loading");
    EXPECT_EQ(splash.category_text(), "");
    EXPECT_EQ(splash.activity_text(), "");
    splash.set_progress_percentage(42);
    EXPECT_EQ(splash.progress_value(), 42);
}

TEST_F(SplashDialogTest, AnUnexpectedErrorEndsTheWaitAsAFatalLine) {
    splash.enter_scope();
    const int result = run_worker_routine<int>(
        [&]() -> int {
            splash.normal_printer().writeln("before");
            throw std::runtime_error("disk on fire");
        },
        splash, "GUI startup", 1);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(log_of(splash), "before\nFATAL: Unexpected error: disk on fire\n");
    EXPECT_TRUE(splash.is_prompt_requested());
    QObject::connect(&splash, &SplashDialog::prompt_shown, &splash,
                     [&] { QTimer::singleShot(0, &splash, [&] { close_by_window_manager(splash); }); });
    splash.leave_scope();
    EXPECT_FALSE(splash.isVisible());
}

TEST_F(SplashDialogTest, DetailToggleOpensTheLogAndMakesTheWindowResizable) {
    splash.enter_scope();
    EXPECT_EQ(splash.detail_toggle_text(), "⯈ Detail");
    EXPECT_TRUE(splash.detail_toggle().hasFocus());
    const QSize collapsed = splash.size();
    EXPECT_EQ(splash.minimumSize(), splash.maximumSize());

    QTest::mouseClick(&splash.detail_toggle(), Qt::LeftButton);
    EXPECT_EQ(splash.detail_toggle_text(), "▼ Detail");
    EXPECT_TRUE(splash.log_text().isVisible());
    EXPECT_NE(splash.minimumSize(), splash.maximumSize());
    EXPECT_GT(splash.height(), collapsed.height());
    splash.resize(splash.width() + 50, splash.height() + 50);
    QApplication::processEvents();

    QTest::keyClick(&splash.detail_toggle(), Qt::Key_Space);
    QApplication::processEvents();
    EXPECT_EQ(splash.detail_toggle_text(), "⯈ Detail");
    EXPECT_FALSE(splash.log_text().isVisible());
    EXPECT_EQ(splash.size(), collapsed);
    EXPECT_EQ(splash.minimumSize(), splash.maximumSize());
    splash.leave_scope();
}

TEST_F(SplashDialogTest, CloseButtonDoesNothingWhileTheWorkerRuns) {
    splash.enter_scope();
    std::atomic<bool> tried = false;
    bool visible_after_close = false;
    QTimer::singleShot(0, &splash, [&] {
        close_by_window_manager(splash);
        QTest::keyClick(&splash, Qt::Key_Escape);
        visible_after_close = splash.isVisible();
        tried = true;
    });
    run_worker_routine<int>(
        [&] {
            while (!tried) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            return 0;
        },
        splash, "GUI startup", 1);
    EXPECT_TRUE(visible_after_close);
    EXPECT_TRUE(splash.isVisible());
    splash.leave_scope();
}

TEST_F(SplashDialogTest, PromptShowsTheLogAndOkAndEndsOnOkOrTheCloseButton) {
    for (const bool by_ok : {true, false}) {
        SplashDialog prompting;
        prompting.enter_scope();
        run_worker_routine<int>(
            [&] {
                prompting.print_fatal_and_prompt_on_exit("Command line error: Argument 'foo' is unexpected");
                return 1;
            },
            prompting, "GUI startup", 1);
        bool ok_had_focus = false;
        bool log_was_open = false;
        QObject::connect(&prompting, &SplashDialog::prompt_shown, &prompting, [&] {
            QTimer::singleShot(0, &prompting, [&] {
                ok_had_focus = prompting.ok_button() != nullptr && prompting.ok_button()->hasFocus();
                log_was_open = prompting.is_log_expanded() && prompting.log_text().isVisible();
                if (by_ok) {
                    QTest::mouseClick(prompting.ok_button(), Qt::LeftButton);
                } else {
                    close_by_window_manager(prompting);
                }
            });
        });
        prompting.leave_scope();
        EXPECT_TRUE(ok_had_focus) << by_ok;
        EXPECT_TRUE(log_was_open) << by_ok;
        EXPECT_EQ(prompting.ok_button()->text(), "OK");
        EXPECT_FALSE(prompting.isVisible());
        EXPECT_EQ(log_of(prompting), "FATAL: Command line error: Argument 'foo' is unexpected\n");
    }
}

TEST_F(SplashDialogTest, PromptWithoutLogLeavesTheLogCollapsed) {
    splash.enter_scope();
    splash.prompt_on_exit(false);
    QObject::connect(&splash, &SplashDialog::prompt_shown, &splash, [&] {
        QTimer::singleShot(0, &splash, [&] {
            EXPECT_FALSE(splash.is_log_expanded());
            QTest::mouseClick(splash.ok_button(), Qt::LeftButton);
        });
    });
    splash.leave_scope();
    EXPECT_FALSE(splash.isVisible());
}

// The splash as the application shows it, in the theme's fonts.
class SplashLayoutTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { configure_theme_styles(*qApp); }

    static QRect rect_in(const QWidget& window, const QWidget& widget) {
        return {widget.mapTo(&window, QPoint(0, 0)), widget.size()};
    }

    SplashDialog splash;
};

TEST_F(SplashLayoutTest, TheLogShowsSixtyColumnsByTwentyLinesAndTakesTheExtraRoom) {
    splash.set_subtitle_text("1.2.0, 2024-03-01");
    splash.set_action_text("Loading");
    splash.enter_scope();
    splash.set_log_expanded(true);
    QApplication::processEvents();
    StyledText& box = splash.log_text().textbox();
    const int column = QFontMetrics(box.font()).horizontalAdvance(QLatin1Char('0'));
    EXPECT_EQ(box.viewport()->width() / column, SplashDialog::LOG_WIDTH_IN_CHARACTERS);
    EXPECT_EQ(box.viewport()->height() / box.line_height(), SplashDialog::LOG_HEIGHT_IN_LINES);
    test_support::save_screenshot(splash, "splash_log_open");

    // Room added to the window goes to the log; the lines above it stay where they are.
    const QSize box_size = box.size();
    const int toggle_top = rect_in(splash, splash.detail_toggle()).top();
    splash.resize(splash.width() + 90, splash.height() + 120);
    QApplication::processEvents();
    EXPECT_EQ(box.size(), box_size + QSize(90, 120));
    EXPECT_EQ(rect_in(splash, splash.detail_toggle()).top(), toggle_top);
    splash.leave_scope();
}

TEST_F(SplashLayoutTest, TheOkRowCoversNeitherTheLastLogLineNorTheScrollBar) {
    // Without and with the log opened by hand before the prompt.
    for (const bool opened_before : {false, true}) {
        SplashDialog prompting;
        prompting.enter_scope();
        if (opened_before) {
            // Opened by the user while the start-up ran, laid out on screen before the prompt.
            prompting.set_log_expanded(true);
            QApplication::processEvents();
        }
        for (int line = 1; line <= 40; ++line)
            prompting.normal_printer().writeln("Loading part " + std::to_string(line));
        prompting.print_fatal_and_prompt_on_exit("Unable to load the data set");
        QRect ok;
        QRect box;
        QRect scroll_bar;
        QRect last_line;
        QRect window;
        QRect viewport;
        QObject::connect(&prompting, &SplashDialog::prompt_shown, &prompting, [&] {
            QTimer::singleShot(0, &prompting, [&] {
                StyledText& text = prompting.log_text().textbox();
                ok = rect_in(prompting, *prompting.ok_button());
                box = rect_in(prompting, text);
                scroll_bar = rect_in(prompting, *text.verticalScrollBar());
                viewport = text.viewport()->rect();
                // The newest line, where the fatal reason stands; the block after it is empty.
                QTextBlock block = text.document()->lastBlock();
                if (block.text().isEmpty()) block = block.previous();
                EXPECT_TRUE(block.text().contains("Unable to load the data set"));
                last_line = text.cursorRect(QTextCursor(block));
                window = prompting.rect();
                test_support::save_screenshot(prompting, opened_before ? "splash_ok_opened" : "splash_ok");
                QTest::mouseClick(prompting.ok_button(), Qt::LeftButton);
            });
        });
        prompting.leave_scope();
        EXPECT_FALSE(ok.intersects(box)) << opened_before;
        EXPECT_FALSE(ok.intersects(scroll_bar)) << opened_before;
        EXPECT_TRUE(window.contains(ok)) << opened_before;
        EXPECT_TRUE(window.contains(scroll_bar)) << opened_before;
        EXPECT_TRUE(viewport.contains(last_line)) << opened_before;
    }
}

}  // namespace
}  // namespace torvix

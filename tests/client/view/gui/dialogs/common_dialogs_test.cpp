#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include "client/view/gui/dialogs/about_dialog.hpp"
#include "client/view/gui/dialogs/log_dialog.hpp"
#include "client/view/gui/dialogs/prompt_dialog.hpp"
#include "client/view/gui/dialogs/query_progress_dialog.hpp"
#include "client/view/gui/widgets/log_text.hpp"
#include "client/view/gui/widgets/styled_text.hpp"

namespace torvix {
namespace {

using Response = PromptDialog::Response;
using Buttons = PromptDialog::Buttons;

class DialogsTest : public ::testing::Test {
protected:
    void SetUp() override {
        main_window.setGeometry(100, 100, 1024, 600);
        main_window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&main_window));
    }

    // Runs `action` on the dialog that is active once the event loop turns.
    template <typename Action>
    static void on_active_modal(Action action) {
        QTimer::singleShot(0, [action] {
            QWidget* modal = QApplication::activeModalWidget();
            ASSERT_NE(modal, nullptr);
            action(*modal);
        });
    }

    static QPushButton* button_named(QWidget& dialog, const QString& text) {
        for (QPushButton* button : dialog.findChildren<QPushButton*>())
            if (button->text() == text && button->isVisibleTo(&dialog)) return button;
        return nullptr;
    }

    static void close_by_window_manager(QWidget& dialog) {
        QCloseEvent close;
        QApplication::sendEvent(&dialog, &close);
    }

    QWidget main_window;
};

struct PressCase {
    Buttons buttons;
    const char* text;
    Response expected;
};

TEST_F(DialogsTest, PressingAButtonReturnsItsResponse) {
    for (const PressCase& c : {PressCase{Buttons::OKAY, "Okay", Response::OKAY},
                               PressCase{Buttons::YES_NO, "Yes", Response::YES},
                               PressCase{Buttons::YES_NO, "No", Response::NO},
                               PressCase{Buttons::OKAY_CANCEL, "Okay", Response::OKAY},
                               PressCase{Buttons::OKAY_CANCEL, "Cancel", Response::CANCEL}}) {
        on_active_modal([text = QString(c.text)](QWidget& dialog) {
            QPushButton* button = button_named(dialog, text);
            ASSERT_NE(button, nullptr) << text.toStdString();
            QTest::mouseClick(button, Qt::LeftButton);
        });
        EXPECT_EQ(PromptDialog::ask(&main_window, {.headline = "Headline", .buttons = c.buttons}), c.expected)
            << c.text;
    }
}

TEST_F(DialogsTest, OnlyAnOkayPromptClosesByTheWindowManagerAndThenAnswersCancel) {
    for (const Buttons buttons : {Buttons::YES_NO, Buttons::OKAY_CANCEL}) {
        QPointer<PromptDialog> prompt = PromptDialog::open(&main_window, {.headline = "Sure?", .buttons = buttons});
        close_by_window_manager(*prompt);
        QTest::keyClick(prompt, Qt::Key_Escape);
        ASSERT_TRUE(prompt);
        EXPECT_TRUE(prompt->isVisible());
        EXPECT_FALSE(prompt->response().has_value());
        QTest::mouseClick(button_named(*prompt, buttons == Buttons::YES_NO ? "No" : "Okay"), Qt::LeftButton);
        EXPECT_EQ(prompt->wait_response(), buttons == Buttons::YES_NO ? Response::NO : Response::OKAY);
    }
    on_active_modal([](QWidget& dialog) { close_by_window_manager(dialog); });
    EXPECT_EQ(PromptDialog::ask(&main_window, {.headline = "Note"}), Response::CANCEL);
}

TEST_F(DialogsTest, APromptLeftOpenGoesAwayWhenClosed) {
    QPointer<PromptDialog> prompt =
        PromptDialog::open(&main_window, {.icon = PromptDialog::Icon::ERROR, .headline = "Copy failed",
                                          .detail = "The clipboard refused the text", .title = "Copy Error"});
    ASSERT_TRUE(prompt);
    EXPECT_EQ(prompt->windowTitle(), "Copy Error");
    EXPECT_EQ(prompt->geometry(), QRect(412, 246, 400, 160));
    EXPECT_EQ(prompt->findChild<QLabel*>("prompt_headline")->text(), "Copy failed");
    EXPECT_EQ(prompt->findChild<QLabel*>("prompt_detail")->text(), "The clipboard refused the text");
    EXPECT_EQ(prompt->findChild<QLabel*>("prompt_icon")->pixmap().deviceIndependentSize().height(), 48);
    EXPECT_TRUE(button_named(*prompt, "Okay")->hasFocus());
    close_by_window_manager(*prompt);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(prompt);
}

TEST_F(DialogsTest, LogDialogCollectsLinesAndClosesOnItsOkayButton) {
    for (const bool debug : {false, true}) {
        QPointer<LogDialog> dialog = LogDialog::open(&main_window, "Open Tease", debug);
        EXPECT_EQ(dialog->windowTitle(), "Open Tease");
        EXPECT_EQ(dialog->size(), QSize(480, 400));
        LogText& log = dialog->log_text();
        log.normal_printer().writeln("Opening tease #12 'Title'");
        log.debug_printer().writeln("command line");
        log.warning_printer().writeln("slow");
        const QString text = log.textbox().toPlainText();
        EXPECT_EQ(text, debug ? "Opening tease #12 'Title'\ncommand line\nWarning: slow\n"
                              : "Opening tease #12 'Title'\nWarning: slow\n");
        // The log, and the text in it, fill the dialog.
        EXPECT_GT(log.height(), 300);
        EXPECT_GT(log.textbox().height(), 300);
        EXPECT_EQ(button_named(*dialog, "Okay"), nullptr);
        dialog->show_okay_button();
        QPushButton* okay = button_named(*dialog, "Okay");
        ASSERT_NE(okay, nullptr);
        EXPECT_TRUE(okay->hasFocus());
        QTest::mouseClick(okay, Qt::LeftButton);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(dialog);
    }
}

TEST_F(DialogsTest, QueryProgressShowsThePercentageAndCannotBeClosed) {
    QueryProgressDialog dialog(&main_window, 1234567);
    EXPECT_EQ(dialog.windowTitle(), "Searching...");
    EXPECT_EQ(dialog.geometry(), QRect(512, 266, 200, 100));
    EXPECT_EQ(dialog.findChild<QLabel*>("query_progress_count")->text(), "Searching 1,234,567 teases");
    dialog.show_progress(37);
    EXPECT_EQ(dialog.percentage_text(), "37%");
    EXPECT_EQ(dialog.bar_value(), 37);
    // Drawn at once, although the caller never returns to the event loop.
    const QImage image = dialog.grab().toImage();
    EXPECT_FALSE(image.isNull());
    close_by_window_manager(dialog);
    EXPECT_TRUE(dialog.isVisible());
}

TEST_F(DialogsTest, AboutDialogShowsRowsAndActsOnAddresses) {
    std::vector<std::string> copied;
    std::vector<std::string> opened;
    const std::vector<AboutRow> rows{{"Application", "Torvix, unknown variant", std::nullopt},
                                     {"Support Topic", "https://example.org/topic", "https://example.org/topic"}};
    QPointer<AboutDialog> dialog = AboutDialog::open(
        &main_window, rows, [&](const std::string& url) { copied.push_back(url); },
        [&](const std::string& url) { opened.push_back(url); });
    EXPECT_EQ(dialog->windowTitle(), "About Torvix");
    EXPECT_EQ(dialog->size(), QSize(680, 400));
    QStringList texts;
    for (QLabel* label : dialog->findChildren<QLabel*>()) texts << label->text();
    EXPECT_TRUE(texts.contains("Torvix, unknown variant"));
    EXPECT_TRUE(texts.contains("Support Topic"));
    EXPECT_TRUE(button_named(*dialog, "Okay")->hasFocus());

    QTest::mouseClick(button_named(*dialog, "Copy"), Qt::LeftButton);
    QTest::mouseClick(button_named(*dialog, "Open"), Qt::LeftButton);
    EXPECT_EQ(copied, std::vector<std::string>{"https://example.org/topic"});
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.org/topic"});
    QTest::mouseClick(button_named(*dialog, "Okay"), Qt::LeftButton);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(dialog);
}

TEST_F(DialogsTest, AboutDialogOfThisMachineListsItsFacts) {
    QPointer<AboutDialog> dialog = AboutDialog::open(&main_window, AboutDialog::current_rows(nullptr), {}, {});
    QStringList texts;
    for (QLabel* label : dialog->findChildren<QLabel*>()) texts << label->text();
    for (const char* heading : {"Machine", "Memory", "CPU", "Qt", "Software Licence", "Tease Copyright"})
        EXPECT_TRUE(texts.contains(heading)) << heading;
    EXPECT_TRUE(texts.contains("unknown version, unknown date"));
    EXPECT_EQ(dialog->findChildren<QPushButton*>(QString(), Qt::FindChildrenRecursively).size(), 4U * 2 + 1);
    dialog->close();
}

}  // namespace
}  // namespace torvix

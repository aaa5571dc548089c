/*
 * Drives the application's dialogs and splash in a real QApplication with simulated clicks, keys
 * and close events, and checks what they answer, show and look like. Tests share a fixture that
 * puts a main window at a fixed place, finds buttons by their text and queues actions for dialogs
 * that block their caller. A blocking dialog needs its action queued before it is opened; one
 * opened without blocking is held in a QPointer, and its deletion is seen once the deferred
 * deletes are flushed. The tables of cases run one check over several dialogs, and the last suite
 * repeats the layout checks with the theme's styles applied.
 */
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
#include <functional>

#include "client/view/gui/dialogs/about_dialog.hpp"
#include "client/view/gui/dialogs/log_dialog.hpp"
#include "client/view/gui/dialogs/prompt_dialog.hpp"
#include "client/view/gui/dialogs/query_progress_dialog.hpp"
#include "client/view/gui/dialogs/splash_dialog.hpp"
#include "client/view/gui/panel_border.hpp"
#include "client/view/gui/theme.hpp"
#include "client/view/gui/theme_colours.hpp"
#include "client/view/gui/theme_constants.hpp"
#include "client/view/gui/util/run_worker_routine.hpp"
#include "client/view/gui/widgets/log_text.hpp"
#include "client/view/gui/widgets/styled_text.hpp"
#include "support/screenshot.hpp"

namespace torvix {
namespace {

using Response = PromptDialog::Response;
using Buttons = PromptDialog::Buttons;

// The helpers are static so that lambdas which outlive a single statement, such as queued timer
// callbacks, can call them without holding the fixture.
class DialogsTest : public ::testing::Test {
protected:
    // A fatal failure here makes googletest skip the test body, so no test runs against a main
    // window that never reached the screen.
    void SetUp() override {
        // The exact positions expected below follow from this rectangle: a dialog is centred
        // across it and has a third of the free height above it. Changing these numbers changes
        // those expectations too.
        main_window.setGeometry(100, 100, 1024, 600);
        main_window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&main_window));
    }

    // Runs `action` on the dialog that is active once the event loop turns.
    template <typename Action>
    static void on_active_modal(Action action) {
        // The zero timer fires only when an event loop runs. It is therefore queued before the
        // blocking call, whose own loop then runs the action while the dialog is up. The action is
        // copied into the lambda because this function has returned by then.
        QTimer::singleShot(0, [action] {
            QWidget* modal = QApplication::activeModalWidget();
            ASSERT_NE(modal, nullptr);
            action(*modal);
        });
    }

    // Returns the first match, or null when there is none. isVisibleTo asks whether the button
    // would show with the dialog, so a button that is explicitly hidden counts as absent even
    // though it exists.
    static QPushButton* button_named(QWidget& dialog, const QString& text) {
        for (QPushButton* button : dialog.findChildren<QPushButton*>())
            if (button->text() == text && button->isVisibleTo(&dialog)) return button;
        return nullptr;
    }

    // Sending the event runs only the dialog's close handling. The hiding and deleting that
    // QWidget::close() adds do not happen here, so whatever follows is the dialog's own doing.
    static void close_by_window_manager(QWidget& dialog) {
        QCloseEvent close;
        QApplication::sendEvent(&dialog, &close);
    }

    // Googletest builds a new fixture for each test, so a test starts with a fresh main window as
    // the parent of its dialogs.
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
        // Queued first, because ask() does not return until the prompt is answered. The text is
        // copied into a QString that the lambda owns.
        on_active_modal([text = QString(c.text)](QWidget& dialog) {
            QPushButton* button = button_named(dialog, text);
            ASSERT_NE(button, nullptr) << text.toStdString();
            QTest::mouseClick(button, Qt::LeftButton);
        });
        EXPECT_EQ(PromptDialog::ask(&main_window, {.headline = "Headline", .buttons = c.buttons}), c.expected)
            << c.text;
    }
}

// With a real choice to make, neither the close event nor Escape may end the prompt or record a
// response. A prompt with the default buttons does close, and reports CANCEL although it shows no
// such button.
TEST_F(DialogsTest, OnlyAnOkayPromptClosesByTheWindowManagerAndThenAnswersCancel) {
    for (const Buttons buttons : {Buttons::YES_NO, Buttons::OKAY_CANCEL}) {
        QPointer<PromptDialog> prompt = PromptDialog::open(&main_window, {.headline = "Sure?", .buttons = buttons});
        close_by_window_manager(*prompt);
        QTest::keyClick(prompt, Qt::Key_Escape);
        // The QPointer turns null if the prompt was deleted, so this has to hold before the prompt
        // is used again.
        ASSERT_TRUE(prompt);
        EXPECT_TRUE(prompt->isVisible());
        EXPECT_FALSE(prompt->response().has_value());
        QTest::mouseClick(button_named(*prompt, buttons == Buttons::YES_NO ? "No" : "Okay"), Qt::LeftButton);
        // The click came before this call, so the response must have been kept for wait_response()
        // to hand out rather than being delivered only to a waiting caller.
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
    // Across: 100 + (1024 - 400) / 2 = 412. Down: 100 + (600 - 160) / 3 = 246 in whole pixels, so
    // the prompt sits above the middle of the main window.
    EXPECT_EQ(prompt->geometry(), QRect(412, 246, 400, 160));
    EXPECT_EQ(prompt->findChild<QLabel*>("prompt_headline")->text(), "Copy failed");
    EXPECT_EQ(prompt->findChild<QLabel*>("prompt_detail")->text(), "The clipboard refused the text");
    // Measured in device-independent pixels, so the expected 48 also holds on a scaled screen,
    // where the pixmap itself has more pixels.
    EXPECT_EQ(prompt->findChild<QLabel*>("prompt_icon")->pixmap().deviceIndependentSize().height(), 48);
    EXPECT_TRUE(button_named(*prompt, "Okay")->hasFocus());
    close_by_window_manager(*prompt);
    // deleteLater() takes effect when control returns to an event loop, and the test body never
    // does that. Flushing the deferred deletes by hand lets the QPointer show whether the dialog
    // is gone.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(prompt);
}

// Runs twice because the debug flag decides whether the debug printer's line reaches the text. The
// warning printer writes in both modes and puts "Warning: " before its line.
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
        // The Okay button must not be offered before show_okay_button() is called, which is also
        // what gives it the focus.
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
    // The same placing rule as for the prompt: 100 + (1024 - 200) / 2 = 512 across and 100 + (600
    // - 100) / 3 = 266 down.
    EXPECT_EQ(dialog.geometry(), QRect(512, 266, 200, 100));
    EXPECT_EQ(dialog.findChild<QLabel*>("query_progress_count")->text(), "Searching 1,234,567 teases");
    dialog.show_progress(37);
    EXPECT_EQ(dialog.percentage_text(), "37%");
    EXPECT_EQ(dialog.bar_value(), 37);
    // Drawn at once, although the caller never returns to the event loop.
    const QImage image = dialog.grab().toImage();
    EXPECT_FALSE(image.isNull());
    // The close event must leave the dialog on screen; it goes away here only when the local
    // object is destroyed.
    close_by_window_manager(dialog);
    EXPECT_TRUE(dialog.isVisible());
}

TEST_F(DialogsTest, AboutDialogShowsRowsAndActsOnAddresses) {
    // The callbacks write to these vectors by reference, so they are declared ahead of the dialog
    // and outlive the clicks.
    std::vector<std::string> copied;
    std::vector<std::string> opened;
    // Only the second row has an address in its third field, and only such a row gets Copy and
    // Open buttons. With a single one, looking a button up by its text is unambiguous.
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
    // Comparing the whole vector also proves that a click called its callback exactly once, and
    // that Copy did not trigger Open or the reverse.
    EXPECT_EQ(copied, std::vector<std::string>{"https://example.org/topic"});
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.org/topic"});
    QTest::mouseClick(button_named(*dialog, "Okay"), Qt::LeftButton);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(dialog);
}

TEST_F(DialogsTest, AboutDialogOfThisMachineListsItsFacts) {
    // The callbacks are empty, so this test reads the rows and leaves the Copy and Open buttons
    // alone. With a null argument the rows must still be built, one of them reading "unknown
    // version, unknown date".
    QPointer<AboutDialog> dialog = AboutDialog::open(&main_window, AboutDialog::current_rows(nullptr), {}, {});
    QStringList texts;
    for (QLabel* label : dialog->findChildren<QLabel*>()) texts << label->text();
    for (const char* heading : {"Machine", "Memory", "CPU", "Qt", "Software Licence", "Tease Copyright"})
        EXPECT_TRUE(texts.contains(heading)) << heading;
    EXPECT_TRUE(texts.contains("unknown version, unknown date"));
    // Nine buttons: Copy and Open for each of four rows with an address, and one Okay. Adding or
    // removing such a row changes this count by two.
    EXPECT_EQ(dialog->findChildren<QPushButton*>(QString(), Qt::FindChildrenRecursively).size(), 4U * 2 + 1);
    dialog->close();
}

// A splash after a fatal start, prompting; `on_prompt` runs once its "OK" is shown.
bool run_fatal_splash(const std::function<void(SplashDialog&)>& on_prompt) {
    SplashDialog splash;
    splash.enter_scope();
    // The routine reports the fatal error from the worker, which is what makes the splash prompt
    // when its scope is left instead of simply closing.
    run_worker_routine<int>(
        [&] {
            splash.print_fatal_and_prompt_on_exit("Unable to load the data set");
            return 1;
        },
        splash, "GUI startup", 1);
    // Connected before leave_scope(), which is where the prompt appears and the wait takes place.
    // The zero timer puts on_prompt off until the signal has been fully handled, so the action
    // meets a splash that is already waiting.
    QObject::connect(&splash, &SplashDialog::prompt_shown, &splash,
                     [&] { QTimer::singleShot(0, &splash, [&] { on_prompt(splash); }); });
    // A splash that stays up past a second would block the test: close it then, and say so.
    bool closed_in_time = true;
    // The splash is the timer's context object, so if it closes early and is destroyed, the timer
    // goes with it and never touches the local flag.
    QTimer::singleShot(1000, &splash, [&] {
        closed_in_time = false;
        splash.close();
    });
    // Blocks until the splash closes, either through the action in on_prompt or through the timer
    // above. The flag then tells which: true means the action did it.
    splash.leave_scope();
    return closed_in_time;
}

struct ReturnKey {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
};

// Qt reports the two as different keys, and the keypad one carries a modifier. Handling that knows
// only Key_Return, or that insists on no modifiers, would miss the second.
constexpr ReturnKey RETURN_KEYS[]{{"Return", Qt::Key_Return, Qt::NoModifier},
                                  {"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier}};

// Focus is set first because the tests are about the focused button, which need not be the one the
// dialog itself focuses.
void press_key(QPushButton& button, const ReturnKey& key) {
    button.setFocus(Qt::OtherFocusReason);
    QTest::keyClick(&button, key.key, key.modifiers);
}

struct ReturnCase {
    const char* name;
    // Focuses a button, presses the key on it and tells whether that button's action happened.
    std::function<bool(QWidget& main_window, const ReturnKey& key)> press;
};

TEST_F(DialogsTest, ReturnAndEnterPressTheFocusedButtonOfEveryDialog) {
    // Builds a case whose press opens a blocking prompt. The lambdas capture by value because they
    // run after this helper has returned.
    const auto prompt_case = [](const char* name, Buttons buttons, const char* text, Response response) {
        return ReturnCase{name, [=](QWidget& main_window, const ReturnKey& key) {
                              on_active_modal([=](QWidget& dialog) {
                                  QPushButton* button = button_named(dialog, text);
                                  ASSERT_NE(button, nullptr) << text;
                                  press_key(*button, key);
                              });
                              // A key that pressed nothing leaves the prompt up: another button ends it.
                              const QObject until_answered;
                              // The local context object cancels this timer as soon as ask() has
                              // returned and the case ends, so it cannot fire into the dialog of a
                              // later case.
                              QTimer::singleShot(500, &until_answered, [=] {
                                  QWidget* modal = QApplication::activeModalWidget();
                                  if (modal == nullptr) return;
                                  for (QPushButton* other : modal->findChildren<QPushButton*>()) {
                                      if (other->text() != text && other->isVisibleTo(modal)) {
                                          // For the "No" case this clicks "Yes": ask() then
                                          // returns YES, the comparison with NO is false, and the
                                          // case fails instead of hanging.
                                          other->click();
                                          return;
                                      }
                                  }
                              });
                              return PromptDialog::ask(&main_window, {.headline = "Sure?", .buttons = buttons}) ==
                                     response;
                          }};
    };
    const ReturnCase cases[]{
        prompt_case("prompt No", Buttons::YES_NO, "No", Response::NO),
        prompt_case("prompt Okay", Buttons::OKAY_CANCEL, "Okay", Response::OKAY),
        {"log Okay",
         [](QWidget& main_window, const ReturnKey& key) {
             QPointer<LogDialog> dialog = LogDialog::open(&main_window, "Open Tease");
             dialog->show_okay_button();
             press_key(*button_named(*dialog, "Okay"), key);
             QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
             // Deletion is the evidence that the key pressed Okay. If the dialog is still there,
             // it is closed by hand so that it does not stay open over the next case.
             const bool closed = dialog.isNull();
             if (dialog) dialog->close();
             return closed;
         }},
        {"about Copy",
         [](QWidget& main_window, const ReturnKey& key) {
             std::vector<std::string> copied;
             QPointer<AboutDialog> dialog = AboutDialog::open(
                 &main_window, {{"Support Topic", "https://example.org/topic", "https://example.org/topic"}},
                 [&](const std::string& url) { copied.push_back(url); }, {});
             press_key(*button_named(*dialog, "Copy"), key);
             dialog->close();
             // Copy does not close the dialog, so the evidence is the recorded address, and the
             // dialog is closed in either case.
             return copied == std::vector<std::string>{"https://example.org/topic"};
         }},
        {"about Okay",
         [](QWidget& main_window, const ReturnKey& key) {
             QPointer<AboutDialog> dialog = AboutDialog::open(&main_window, {}, {}, {});
             press_key(*button_named(*dialog, "Okay"), key);
             QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
             const bool closed = dialog.isNull();
             if (dialog) dialog->close();
             return closed;
         }},
        {"splash OK after a fatal start",
         [](QWidget&, const ReturnKey& key) {
             // True only if the key closed the splash before the one-second limit.
             return run_fatal_splash([&](SplashDialog& splash) { press_key(*splash.ok_button(), key); });
         }},
    };
    for (const ReturnCase& c : cases) {
        for (const ReturnKey& key : RETURN_KEYS) EXPECT_TRUE(c.press(main_window, key)) << c.name << ", " << key.name;
    }
}

// Each grab creates its window, renders it and closes it again, returning only the image, so the
// pixel checks can treat a dialog and the splash alike.
struct BorderCase {
    const char* name;
    std::function<QImage(QWidget& main_window)> grab;
};

TEST_F(DialogsTest, DialogsAndTheSplashHaveAGrooveOfThePanelBorderWidth) {
    const ReliefShades shades = relief_shades_of(Colour::TopLevel::DIALOG_BACK);
    const QColor dark = to_qcolor(shades.dark);
    const QColor light = to_qcolor(shades.light);
    const QColor background = to_qcolor(Colour::TopLevel::DIALOG_BACK);
    // The offsets below are written out for two halves of two pixels each, so another border width
    // has to stop the test here.
    ASSERT_EQ(PANEL_BORDER_WIDTH, 4);
    const BorderCase cases[]{
        {"modal dialog",
         [](QWidget& main_window) {
             ModalDialog dialog(&main_window, {.width = 300, .height = 200});
             dialog.present();
             return dialog.grab().toImage();
         }},
        {"prompt",
         [](QWidget& main_window) {
             QPointer<PromptDialog> prompt = PromptDialog::open(&main_window, {.headline = "Copy failed"});
             const QImage image = prompt->grab().toImage();
             test_support::save_screenshot(*prompt, "prompt_border");
             prompt->close();
             return image;
         }},
        {"splash",
         [](QWidget&) {
             SplashDialog splash;
             splash.enter_scope();
             const QImage image = splash.grab().toImage();
             splash.leave_scope();
             return image;
         }},
    };
    for (const BorderCase& c : cases) {
        const QImage image = c.grab(main_window);
        ASSERT_FALSE(image.isNull()) << c.name;
        const int w = image.width();
        const int h = image.height();
        const auto at = [&image](int x, int y) { return image.pixelColor(x, y); };
        // Sunken outer half, raised inner half, then the window's own background.
        for (int i = 0; i < 2; ++i) {
            // Sides are probed at their middle, away from the corners where shades meet. On the
            // left, columns 0 and 1 are dark and 2 and 3 light; on the right, w-1 and w-2 are
            // light and w-3 and w-4 dark. The swap is what makes the line look carved in.
            EXPECT_EQ(at(i, h / 2), dark) << c.name << " left " << i;
            EXPECT_EQ(at(w / 2, i), dark) << c.name << " top " << i;
            EXPECT_EQ(at(w - 1 - i, h / 2), light) << c.name << " right " << i;
            EXPECT_EQ(at(w / 2, h - 1 - i), light) << c.name << " bottom " << i;
            EXPECT_EQ(at(2 + i, h / 2), light) << c.name << " inner left " << i;
            EXPECT_EQ(at(w / 2, 2 + i), light) << c.name << " inner top " << i;
            EXPECT_EQ(at(w - 3 - i, h / 2), dark) << c.name << " inner right " << i;
            EXPECT_EQ(at(w / 2, h - 3 - i), dark) << c.name << " inner bottom " << i;
        }
        // Column 4 is the first one past the groove, so a border drawn too wide fails here.
        EXPECT_EQ(at(PANEL_BORDER_WIDTH, h / 2), background) << c.name;
    }
}

// The dialogs in the theme's fonts, as the application shows them.
class ThemedDialogsTest : public DialogsTest {
protected:
    // Runs once, before the first test of this suite. It changes the application object shared by
    // the whole program, and nothing here undoes it.
    static void SetUpTestSuite() { configure_theme_styles(*qApp); }
};

// Wider numbers and an added button must make the dialog grow rather than clip its text. The
// counts run from one digit to 9,876,543,210, which needs more than 32 bits.
TEST_F(ThemedDialogsTest, QueryProgressTextIsNeverCutOff) {
    struct ProgressCase {
        std::int64_t teases;
        bool with_cancel;
    };
    for (const ProgressCase& c :
         {ProgressCase{0, false}, ProgressCase{50'000, false}, ProgressCase{50'000, true},
          ProgressCase{1'234'567, true}, ProgressCase{9'876'543'210, false}, ProgressCase{9'876'543'210, true}}) {
        QueryProgressDialog dialog(&main_window, c.teases);
        if (c.with_cancel) {
            // As the stoppable dialog does it: a button added to the dialog already on screen.
            dialog.add_button("Cancel", 0, {});
            // Lets the layout take in the new button; otherwise the sizes measured below could be
            // those from before it was added.
            QApplication::processEvents();
        }
        const auto* label = dialog.findChild<QLabel*>("query_progress_count");
        ASSERT_NE(label, nullptr);
        const std::string name = std::to_string(c.teases) + (c.with_cancel ? " with Cancel" : "");
        // The area inside the groove: label and button must lie wholly within it, not merely
        // within the window.
        const QRect inside = dialog.rect().marginsRemoved(
            QMargins(PANEL_BORDER_WIDTH, PANEL_BORDER_WIDTH, PANEL_BORDER_WIDTH, PANEL_BORDER_WIDTH));
        // Mapped to the dialog's coordinates, since a widget's own position is relative to its
        // direct parent.
        const QRect label_rect(label->mapTo(&dialog, QPoint(0, 0)), label->size());
        const int text_width = label->fontMetrics().horizontalAdvance(label->text());
        // The padding counts on both sides, so text that just fits the bare label width still
        // fails.
        EXPECT_LE(text_width + 2 * LABEL_PADDING_X, label->width()) << name;
        EXPECT_GE(label->height(), label->sizeHint().height()) << name;
        EXPECT_TRUE(inside.contains(label_rect)) << name;
        if (c.with_cancel) {
            QPushButton* cancel = button_named(dialog, "Cancel");
            ASSERT_NE(cancel, nullptr);
            const QRect cancel_rect(cancel->mapTo(&dialog, QPoint(0, 0)), cancel->size());
            EXPECT_TRUE(inside.contains(cancel_rect)) << name;
            EXPECT_FALSE(cancel_rect.intersects(label_rect)) << name;
            EXPECT_GE(cancel->height(), cancel->sizeHint().height()) << name;
            // The button has a row of its own below the usual room of the content.
            EXPECT_GE(dialog.height(), QueryProgressDialog::HEIGHT + cancel->height()) << name;
        }
        // Still placed by the rule, at its new size; the usual size when the text fits.
        EXPECT_EQ(dialog.geometry(), modal_dialog_geometry(main_window.geometry(), dialog.width(), dialog.height()))
            << name;
        // The shortest text, without a button, must not enlarge the dialog.
        if (c.teases == 0) {
            EXPECT_EQ(dialog.size(), QSize(QueryProgressDialog::WIDTH, QueryProgressDialog::HEIGHT));
        }
        test_support::save_screenshot(dialog, QString::fromStdString("query_progress_" + std::to_string(c.teases) +
                                                                     (c.with_cancel ? "_cancel" : "")));
    }
}

}  // namespace
}  // namespace torvix

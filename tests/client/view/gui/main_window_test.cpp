// The main window offscreen: layout, match information, menus, copying,
// opening, the summary page, keypad keys and closing.
#include "client/view/gui/main_window.hpp"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QSplitter>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "client/config/ansi_config.hpp"
#include "client/config/bbcode_config.hpp"
#include "client/config/html_config.hpp"
#include "client/output/ansi_formatter.hpp"
#include "client/output/bbcode_formatter.hpp"
#include "client/output/html_formatter.hpp"
#include "client/output/plain_formatter.hpp"
#include "client/query/field_match.hpp"
#include "client/view/gui/dialogs/about_dialog.hpp"
#include "client/view/gui/dialogs/log_dialog.hpp"
#include "client/view/gui/dialogs/prompt_dialog.hpp"
#include "client/view/gui/panels/match_info_panel.hpp"
#include "client/view/gui/panels/table_list_geometry.hpp"
#include "client/view/gui/panels/table_list_panel.hpp"
#include "client/view/gui/panels/table_list_view.hpp"
#include "client/view/gui/panels/tease_card_list_panel.hpp"
#include "client/view/gui/panels/text_matches_panel.hpp"
#include "client/view/gui/widgets/styled_canvas.hpp"
#include "client/view/gui/theme.hpp"
#include "client/view/gui/widgets/log_text.hpp"
#include "client/view/gui/widgets/styled_text.hpp"
#include "common/util/tease_urls.hpp"
#include "main_window_test_support.hpp"

namespace torvix {
namespace {

using main_window_test::make_data_set;
using main_window_test::numbered_tease;
using main_window_test::set_launch_option;

// Each test opens its window through open_window, which leaves it in window_; the helpers below
// read from that window, so they need it open. The tests drive it through the shared values, its
// commands or simulated input, then look at child widgets, the clipboard or files. TearDown cleans
// up whatever the test left behind, whether or not the window is still alive.
class MainWindowTest : public ::testing::Test {
protected:
    // Runs once before the first test of the suite. It dereferences qApp, so the application
    // object must exist before the tests start.
    static void SetUpTestSuite() { configure_theme_styles(*qApp); }

    // Deletes the window first and only then removes the directory its summary pages went to. The
    // environment part runs only after use_own_temp_directory, which is what makes temp_directory_
    // non-empty.
    void TearDown() override {
        // A test that closed its window, or deleted it at the end of a loop round, leaves window_
        // null, as a QPointer clears itself when its object is destroyed. There is then nothing
        // left to delete.
        if (window_ != nullptr) delete window_.data();
        if (!temp_directory_.empty()) {
            std::filesystem::remove_all(temp_directory_);
            if (old_tmpdir_) {
                qputenv("TMPDIR", *old_tmpdir_);
            } else {
                qunsetenv("TMPDIR");
            }
        }
    }

    // Summary pages go to a directory of the test's own, so that it can count and remove them.
    void use_own_temp_directory() {
        // An old value is kept only when the variable was set, so that TearDown can tell an unset
        // TMPDIR from an empty one and put back exactly what was there.
        if (qEnvironmentVariableIsSet("TMPDIR")) old_tmpdir_ = qgetenv("TMPDIR");
        // The system's temporary directory has to be asked for before TMPDIR is changed below,
        // because that variable decides the answer. The process id keeps test processes that run
        // side by side out of each other's directory.
        temp_directory_ = std::filesystem::temp_directory_path() /
                          ("torvix-main-window-test-" + std::to_string(QCoreApplication::applicationPid()));
        // The directory is made before TMPDIR names it, since a temporary path that does not exist
        // is an error for the standard library. An existing directory is accepted.
        std::filesystem::create_directories(temp_directory_);
        qputenv("TMPDIR", QByteArray::fromStdString(temp_directory_.string()));
    }

    // Lists one level only and in no particular order, so callers should rely on the count, or on
    // the sole entry, rather than on positions.
    [[nodiscard]] std::vector<std::filesystem::path> files_in_temp_directory() const {
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::directory_iterator(temp_directory_)) files.push_back(entry.path());
        return files;
    }

    // Makes the window with new and stores it in window_ without deleting an earlier one, so a
    // test that opens several in a loop deletes each before the next call. Pass false for show
    // when only values, texts and menus are looked at. The reference returned is valid until the
    // window is destroyed.
    MainWindow& open_window(DataSet data_set, bool show = true) {
        window_ = new MainWindow(std::move(data_set));
        if (show) {
            window_->show();
            // EXPECT is used because ASSERT returns from the function without a value, which does
            // not compile in a function that returns a reference.
            EXPECT_TRUE(QTest::qWaitForWindowExposed(window_));
        }
        return *window_;
    }

    // A reference into the open window's own data set, so a launch option changed through it is
    // seen by that window's later commands.
    IConfig& config() { return *window_->data_set().config; }

    [[nodiscard]] MatchInfoPanel& match_info() const { return *window_->findChild<MatchInfoPanel*>(); }

    // The log dialogs still shown over the window.
    [[nodiscard]] std::vector<LogDialog*> open_log_dialogs() const {
        std::vector<LogDialog*> dialogs;
        // findChildren also returns dialogs that were closed but are not yet destroyed, hence the
        // check for visibility. Tests can therefore close one dialog and count again at once.
        for (LogDialog* dialog : window_->findChildren<LogDialog*>()) {
            if (dialog->isVisible()) dialogs.push_back(dialog);
        }
        return dialogs;
    }

    [[nodiscard]] static QString log_of(LogDialog& dialog) { return dialog.log_text().textbox().toPlainText(); }

    // Looks only at the buttons in column 0, and a hidden button does not count. A visible "Okay"
    // is how the tests recognise a log that waits for the user instead of closing on its own.
    [[nodiscard]] static bool has_okay_button(LogDialog& dialog) {
        for (QPushButton* button : dialog.buttons_in_column(0)) {
            if (button->text() == "Okay" && button->isVisible()) return true;
        }
        return false;
    }

    // A QPointer rather than a plain pointer, because the window can destroy itself after closing.
    // The closing tests rely on it turning null.
    QPointer<MainWindow> window_;
    // Empty until use_own_temp_directory is called, and so also the sign for TearDown that there
    // is something to restore.
    std::filesystem::path temp_directory_;
    std::optional<QByteArray> old_tmpdir_;
};

// Compares the whole text and returns the first match. A missing entry is recorded as a failure
// and gives null; ADD_FAILURE does not end the test, so a caller that uses the result directly
// depends on the entry being there.
QAction* action_named(QMenu& menu, const QString& text) {
    for (QAction* action : menu.actions()) {
        if (action->text() == text) return action;
    }
    ADD_FAILURE() << "no menu entry " << text.toStdString();
    return nullptr;
}

// ---- Layout
// --------------------------------------------------------------------------------------

TEST_F(MainWindowTest, LayoutPlacesThePanelsAndTheDividers) {
    MainWindow& window = open_window(make_data_set(3));
    EXPECT_EQ(window.windowTitle(), "Torvix");
    EXPECT_EQ(window.size(), QSize(1024, 600));

    auto* outer = window.findChild<QSplitter*>("outer_splitter");
    auto* inner = window.findChild<QSplitter*>("inner_splitter");
    ASSERT_TRUE(outer && inner);
    EXPECT_EQ(outer->width(), 1024);
    // Integer arithmetic: 1024 * 85 / 100 is 87040 / 100, which gives 870 pixels for the lists.
    // The text panel gets what is left after the divider.
    EXPECT_EQ(outer->sizes().at(0), 1024 * 85 / 100);
    EXPECT_EQ(inner->sizes().at(0), inner->width() / 2);
    EXPECT_EQ(outer->widget(0)->objectName(), "list_frame");
    EXPECT_EQ(outer->widget(1)->objectName(), "text_matches_panel");
    EXPECT_EQ(inner->widget(0)->objectName(), "table_list_panel");
    EXPECT_EQ(inner->widget(1)->objectName(), "card_list_panel");

    QWidget* query = window.findChild<QWidget*>("query_panel");
    QWidget* toolbar = window.findChild<QWidget*>("toolbar_panel");
    ASSERT_TRUE(query && toolbar);
    // The query entry has the keyboard focus.
    EXPECT_TRUE(query->isAncestorOf(window.focusWidget()));
    // The toolbar sits at the right edge, the query panel stretches up to its
    // margin.
    EXPECT_EQ(toolbar->mapTo(&window, QPoint(toolbar->width(), 0)).x(), 1024);
    // Adds only the panel's width, so it takes the query panel to start at the window's left edge.
    // The 5 pixels are the gap before the toolbar.
    EXPECT_EQ(query->width() + 5, toolbar->mapTo(&window, QPoint(0, 0)).x());

    std::vector<QString> buttons;
    for (QPushButton* button : toolbar->findChildren<QPushButton*>()) buttons.push_back(button->text());
    // Comparing the whole vector checks the captions, their number and the order of the children
    // together. It says nothing about where the buttons stand on the screen.
    EXPECT_EQ(buttons, (std::vector<QString>{"About", "Update", "Stats", "Config"}));
}

TEST_F(MainWindowTest, DrawsPanelsOnTheWindowBackgroundWithLightDividers) {
    MainWindow& window = open_window(make_data_set(12));
    const QImage image = window.grab().toImage();
    // Saving the picture is optional and has no part in the checks; it happens only when the
    // variable names a directory.
    if (const QByteArray directory = qgetenv("TORVIX_SCREENSHOT_DIR"); !directory.isEmpty()) {
        image.save(QString::fromLocal8Bit(directory) + "/main_window.png");
    }
    // Maps a point of the widget into window coordinates and reads that pixel from the one picture
    // taken above. A picture is measured in device pixels, so the two agree at a scale factor of
    // 1. QColor::name gives lower-case digits, hence toUpper.
    const auto colour_at = [&](QWidget* widget, QPoint point) {
        return image.pixelColor(widget->mapTo(&window, point)).name().toUpper();
    };
    QWidget* browse = window.findChild<QWidget*>("browse_panel");
    QWidget* text_panel = window.findChild<QWidget*>("text_matches_panel");
    auto* outer = window.findChild<QSplitter*>("outer_splitter");
    ASSERT_TRUE(browse && text_panel && outer);
    // The margin right of the browse panel shows the window background.
    EXPECT_EQ(colour_at(browse, QPoint(browse->width() + 2, browse->height() / 2)), "#888888");
    // Below the banner the text panel shows its canvas.
    EXPECT_EQ(colour_at(text_panel, QPoint(text_panel->width() / 3, text_panel->height() * 3 / 4)), "#444444");
    QWidget* handle = outer->handle(1);
    EXPECT_EQ(colour_at(handle, QPoint(handle->width() / 2, handle->height() / 2)), "#DDDDDD");
}

TEST_F(MainWindowTest, ToolbarButtonsOpenTheirDialogs) {
    const std::vector<std::pair<QString, QString>> cases{
        {"About", "About Torvix"},
        {"Update", "Update"},
        {"Stats", "Statistics"},
        {"Config", "Configuration"},
    };
    MainWindow& window = open_window(make_data_set(1));
    QWidget* toolbar = window.findChild<QWidget*>("toolbar_panel");
    ASSERT_TRUE(toolbar);
    for (const auto& [button_text, title] : cases) {
        SCOPED_TRACE(button_text.toStdString());
        for (QPushButton* button : toolbar->findChildren<QPushButton*>()) {
            if (button->text() == button_text) button->click();
        }
        const auto dialogs = window.findChildren<QDialog*>();
        // Counts every dialog under the window, hidden ones included, so the dialog of the
        // previous round must be destroyed and not just closed. Getting here at all also shows
        // that the click does not block until the dialog is answered.
        ASSERT_EQ(dialogs.size(), 1);
        EXPECT_EQ(dialogs.front()->windowTitle(), title);
        dialogs.front()->close();
        // Closed dialogs delete themselves on the next turn.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(MainWindowTest, SelectionIsSharedByTheTableTheCardsAndTheTextPanel) {
    MainWindow& window = open_window(make_data_set(12));
    auto* table = window.findChild<TableListPanel*>("table_list_panel");
    auto* cards = window.findChild<TeaseCardListPanel*>("card_list_panel");
    auto* text = window.findChild<TextMatchesPanel*>("text_matches_panel");
    ASSERT_TRUE(table && cards && text);
    // Compares addresses, not contents: the text panel has to show the very element held in the
    // shared list, and an equal copy would fail.
    const auto shown_is_match = [&](int index) {
        return text->shown_tease_match() == &window.values().list_of_tease_matches.get()->at(index);
    };

    // A card clicked in the second row of cards.
    constexpr int CARD_HEIGHT = 152;
    // The first card takes the pixels 0 to 151, so y = 152 + 10 = 162 lies ten pixels into the
    // second one, which has index 1.
    QTest::mouseClick(&cards->canvas(), Qt::LeftButton, {}, QPoint(20, CARD_HEIGHT + 10));
    EXPECT_EQ(window.values().selected_tease_index.get(), 1);
    EXPECT_EQ(cards->selected_card_index(), 1);
    EXPECT_TRUE(shown_is_match(1));

    // A table row clicked: the cards and the text follow.
    const int row_height = table->geometry().row_height();
    // Three whole rows and half of another: the click lands in the middle of the fourth row, index
    // 3. This counts from the top of the viewport and so needs an unscrolled table.
    QTest::mouseClick(table->view().viewport(), Qt::LeftButton, {}, QPoint(10, 3 * row_height + row_height / 2));
    EXPECT_EQ(window.values().selected_tease_index.get(), 3);
    EXPECT_EQ(cards->selected_card_index(), 3);
    EXPECT_TRUE(shown_is_match(3));

    // A new result list clears the selection everywhere.
    window.reset_results();
    EXPECT_EQ(cards->selected_card_index(), std::nullopt);
    EXPECT_EQ(text->shown_tease_match(), nullptr);
}

// ---- Match information
// -------------------------------------------------------------------------

TEST_F(MainWindowTest, MatchInformationShowsCountsAndTheSharePercentage) {
    struct Case {
        int tease_count;
        int match_count;
        QString text;
    };
    // The share is not simply rounded. 1 of 1,000 is 0.1% but shows as 1%, so a list with matches
    // does not read as 0%; 999 of 1,000 is 99.9% but shows as 99%, so 100% is left for the
    // complete list. With no teases at all the text says 0% instead of dividing by zero.
    const std::vector<Case> cases{
        {1000, 1, "Showing 1 of 1,000 teases (1%)"},
        {1000, 5, "Showing 5 of 1,000 teases (1%)"},
        {1000, 999, "Showing 999 of 1,000 teases (99%)"},
        {1000, 1000, "Showing 1,000 of 1,000 teases (100%)"},
        {0, 0, "Showing 0 of 0 teases (0%)"},
    };
    for (const Case& c : cases) {
        MainWindow& window = open_window(make_data_set(c.tease_count), false);
        // The full list is held here while a shorter one, made from its first match_count entries,
        // takes its place. The total in the text still comes from the tease_count teases the
        // window was opened with.
        const TeaseMatchList all = window.values().list_of_tease_matches.get();
        window.values().list_of_tease_matches.set(
            make_tease_match_list(std::vector<TeaseMatch>(all->begin(), all->begin() + c.match_count)));
        EXPECT_EQ(match_info().showing_text(), c.text);
        // The next round's open_window only overwrites the pointer, so this round's window has to
        // go first.
        delete window_.data();
    }
}

TEST_F(MainWindowTest, MatchInformationNamesTheSelectedTease) {
    MainWindow& window = open_window(make_data_set(3), false);
    EXPECT_EQ(match_info().selected_text(), "Nothing selected");
    // Newest first: index 1 is the second newest.
    window.values().selected_tease_index.set(1);
    // The three teases have the ids 1001 to 1003 and are listed as 1003, 1002, 1001, so index 1 is
    // #1002.
    EXPECT_EQ(match_info().selected_text(), "Selected tease #1002");
    window.values().selected_tease_index.set(std::nullopt);
    EXPECT_EQ(match_info().selected_text(), "Nothing selected");
}

TEST_F(MainWindowTest, ResetResultsClearsTheSelectionBeforeTheListChanges) {
    MainWindow& window = open_window(make_data_set(4));
    MainWindowValues& values = window.values();
    // Leaves only the last of the four matches, tease 1001, and selects it as index 0. After the
    // reset index 0 is tease 1004, so a listener that met the new list with the old selection
    // would take the wrong tease.
    values.list_of_tease_matches.set(make_tease_match_list({values.list_of_tease_matches.get()->at(3)}));
    values.selected_tease_index.set(0);
    ASSERT_EQ(match_info().showing_text(), "Showing 1 of 4 teases (25%)");

    std::vector<std::optional<int>> selection_seen_by_list_listener;
    // Notes the selection as it is at the moment the list changes. The single empty entry expected
    // below shows both that the selection was cleared first and that the list was set just once.
    const auto listener =
        make_basic_listener([&] { selection_seen_by_list_listener.push_back(values.selected_tease_index.get()); });
    values.list_of_tease_matches.add_listener(listener);
    window.findChild<QPushButton*>("reset_results_button")->click();
    // The listener refers to local variables of this test, so it is taken off before they go out
    // of scope.
    values.list_of_tease_matches.remove_listener(listener);

    EXPECT_EQ(selection_seen_by_list_listener, (std::vector<std::optional<int>>{std::nullopt}));
    std::vector<std::int64_t> ids;
    for (const TeaseMatch& match : *values.list_of_tease_matches.get()) ids.push_back(match.tease().tease_id());
    EXPECT_EQ(ids, (std::vector<std::int64_t>{1004, 1003, 1002, 1001}));
    EXPECT_EQ(match_info().showing_text(), "Showing 4 of 4 teases (100%)");
    EXPECT_EQ(match_info().selected_text(), "Nothing selected");
}

TEST_F(MainWindowTest, BrowseCheckBoxesFollowTheSummaryOptions) {
    MainWindow& window = open_window(make_data_set(1));
    MainWindowValues& values = window.values();
    // The text panel has check boxes of the same names for its own options.
    auto* browse = window.findChild<QWidget*>("browse_panel");
    ASSERT_TRUE(browse);
    auto* only_matching = browse->findChild<QCheckBox*>("only_matching_pages_check_box");
    auto* abbreviate = browse->findChild<QCheckBox*>("abbreviate_check_box");
    auto* page_refs = browse->findChild<QCheckBox*>("page_refs_check_box");
    ASSERT_TRUE(only_matching && abbreviate && page_refs);
    EXPECT_EQ(only_matching->text(), "Only matching pages");
    EXPECT_TRUE(only_matching->isChecked());
    EXPECT_TRUE(abbreviate->isChecked());
    EXPECT_FALSE(page_refs->isChecked());
    // The binding is checked in both directions: a click on one box has to reach the shared value,
    // and a change of the other value has to reach its box.
    page_refs->click();
    EXPECT_TRUE(values.browse_page_refs.get());
    values.browse_abbreviate_text.set(false);
    EXPECT_FALSE(abbreviate->isChecked());
}

// ---- Menus and copying
// -----------------------------------------------------------------------------

TEST_F(MainWindowTest, OpenEntriesNeedALaunchOptionAndTheProfileAKnownAuthor) {
    struct Case {
        std::string option;
        std::string author_name;
        bool open;
        bool profile;
    };
    const std::vector<Case> cases{
        {"default", "Someone", true, true},
        {"none", "Someone", false, true},
        {"default", "", true, false},
        {"none", "", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option + " '" + c.author_name + "'");
        MainWindow& window = open_window(make_data_set({numbered_tease(1, c.author_name)}), false);
        // The option is set before the menu is made, so that the entries are enabled or disabled
        // according to it.
        set_launch_option(config(), "open", c.option);
        const TeaseMatch match = window.values().list_of_tease_matches.get()->front();
        QMenu* menu = window.make_tease_menu(match, PopupOrigin::LIST_ROW);
        EXPECT_EQ(action_named(*menu, "Open Tease")->isEnabled(), c.open);
        // The profile entry needs both a launch option and a known author, and an empty author
        // name counts as unknown. The author's tease list needs only the launch option, and
        // copying the profile's URL only the author.
        EXPECT_EQ(action_named(*menu, "Open Author Profile")->isEnabled(), c.open && c.profile);
        EXPECT_EQ(action_named(*menu, "Open Author Tease List")->isEnabled(), c.open);
        EXPECT_TRUE(action_named(*menu, "Copy URL of Tease")->isEnabled());
        EXPECT_EQ(action_named(*menu, "Copy URL of Author Profile")->isEnabled(), c.profile);
        EXPECT_TRUE(action_named(*menu, "Copy Row")->isEnabled());
        EXPECT_FALSE(menu->isTearOffEnabled());
        // With "none" even a direct open command opens nothing.
        if (c.option == "none") {
            window.open_tease(match);
            // Asks for any log dialog, visible or not, so even one that opened and closed at once
            // but still exists would be noticed.
            EXPECT_TRUE(window.findChildren<LogDialog*>().empty());
        }
        // The menu is deleted by the test, and before the window whose commands its entries call.
        delete menu;
        delete window_.data();
    }
}

// What a formatter of the format writes for one print call.
std::string formatted(const IConfig& config, const QString& label, const CopyFormatOptions& options,
                      const std::function<void(IFormatter&)>& print) {
    // The expected text comes from a real formatter writing to a printer of its own, not from
    // fixed strings. The tests thus check which formatter, options and print call the menu uses,
    // while the format itself may change freely.
    CapturingPrinter printer;
    std::unique_ptr<IFormatter> formatter;
    if (label == "as Plain Text") {
        formatter = std::make_unique<PlainFormatter>(printer, options.ellipsis_max_width, options.show_page_refs);
    } else if (label == "as BBCode") {
        formatter = std::make_unique<BBCodeFormatter>(BBCodeConfig(config), printer, true, options.ellipsis_max_width,
                                                      options.show_page_refs);
    } else if (label == "as ANSI Text") {
        formatter = std::make_unique<AnsiFormatter>(AnsiConfig(config), printer, true, options.ellipsis_max_width,
                                                    options.show_page_refs);
    } else {
        // Every label other than the three above ends up here, so a misspelt label would be
        // compared with HTML.
        formatter = std::make_unique<HtmlFormatter>(HtmlConfig(config), printer, true, options.ellipsis_max_width,
                                                    options.show_page_refs);
    }
    print(*formatter);
    return printer.text();
}

// These labels serve twice: they find the entry in the copy menu and choose the formatter in
// formatted(). A renamed menu entry has to be changed in both places.
const std::vector<QString> FORMAT_LABELS{"as Plain Text", "as BBCode", "as ANSI Text", "as HTML"};

// A tease with a long page, matched in its title and its first page.
DataSet long_page_data_set() {
    TeaseFields fields = numbered_tease(1);
    // The first page has 12 + 200 + 17 = 229 characters, far beyond the width of 40 used for
    // abbreviated copies, so that shortening makes a visible difference.
    fields.list_of_pages = {TeasePageText{"start", "the cat sat " + std::string(200, 'x') + " and the cat left"},
                            TeasePageText{"end", "a dog barked"}};
    return make_data_set({fields});
}

// Builds the match by hand, without running a query. With an exclusive end, {0, 5} covers "Tease"
// in the title "Tease-001-end", and {4, 7} covers the first "cat" of the page. The tease needs at
// least one page, as page 0 is read without a check.
TeaseMatch matched(const Tease& tease) {
    return TeaseMatch(
        1, tease,
        {std::make_shared<FieldItemMatch>(TeaseProperty::TITLE, std::vector<Indices>{{0, 5}}),
         std::make_shared<FieldPageListMatch>(tease.list_of_pages()[0], 0, std::vector<Indices>{{4, 7}, {220, 223}})});
}

TEST_F(MainWindowTest, CopyingACardOrARowPutsTheFormattersTextOnTheClipboard) {
    MainWindow& window = open_window(long_page_data_set(), false);
    const TeaseMatch match = matched(window.data_set().list_of_teases.front());
    struct Case {
        PopupOrigin origin;
        QString entry;
        std::function<void(IFormatter&)> print;
    };
    // Pairs each menu origin with its copy entry and the formatter call that should give the same
    // text. A row is printed as a list of one, through a span over the single match.
    const std::vector<Case> cases{
        {PopupOrigin::TEASE_CARD, "Copy Card", [&](IFormatter& f) { f.print_summary_of_tease(match); }},
        {PopupOrigin::LIST_ROW, "Copy Row",
         [&](IFormatter& f) { f.print_list_of_teases(std::span<const TeaseMatch>(&match, 1)); }},
    };
    for (const Case& c : cases) {
        for (const QString& label : FORMAT_LABELS) {
            SCOPED_TRACE(c.entry.toStdString() + " " + label.toStdString());
            // Overwrites the result of the previous round, so that an entry that copies nothing
            // cannot pass with text left over from before.
            QApplication::clipboard()->setText("before");
            QMenu* menu = window.make_tease_menu(match, c.origin);
            QMenu* copy_menu = action_named(*menu, c.entry)->menu();
            ASSERT_NE(copy_menu, nullptr);
            action_named(*copy_menu, label)->trigger();
            const std::string expected =
                formatted(config(), label, CopyFormatOptions{true, std::nullopt, false}, c.print);
            // Without this, two empty texts would count as a correct copy.
            EXPECT_FALSE(expected.empty());
            EXPECT_EQ(QApplication::clipboard()->text().toStdString(), expected);
            delete menu;
        }
    }
    // The copy printer is emptied after each copy, so copies never run together.
    QMenu* menu = window.make_tease_menu(match, PopupOrigin::TEASE_CARD);
    action_named(*action_named(*menu, "Copy Card")->menu(), "as Plain Text")->trigger();
    action_named(*action_named(*menu, "Copy Card")->menu(), "as Plain Text")->trigger();
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(),
              formatted(config(), "as Plain Text", {}, cases[0].print));
    delete menu;
}

TEST_F(MainWindowTest, CopyingPagesFollowsTheTextOptions) {
    MainWindow& window = open_window(long_page_data_set(), false);
    const Tease& tease = window.data_set().list_of_teases.front();
    const TeaseMatch match = matched(tease);
    const TeasePage& page = tease.list_of_pages()[0];
    struct Case {
        QString entry;
        std::function<void(IFormatter&)> print;
    };
    const std::vector<Case> cases{
        {"Copy Page", [&](IFormatter& f) { f.print_text_of_page(match, page); }},
        {"Copy Matching Pages", [&](IFormatter& f) { f.print_matching_text_of_tease(match, false); }},
        {"Copy All Pages", [&](IFormatter& f) { f.print_all_text_of_tease(match, false); }},
    };
    // Two rounds with the options set opposite to each other: first shortened text without page
    // references, then full text with them. Mixing the two options up would fail in either round.
    for (const bool abbreviate : {true, false}) {
        window.values().abbreviate_text.set(abbreviate);
        window.values().show_page_refs.set(!abbreviate);
        // The width is 40 when abbreviating and absent otherwise; an absent width means the text
        // is not shortened.
        const CopyFormatOptions options{true, abbreviate ? std::optional(40) : std::nullopt, !abbreviate};
        for (const Case& c : cases) {
            for (const QString& label : FORMAT_LABELS) {
                SCOPED_TRACE(c.entry.toStdString() + " " + label.toStdString() + (abbreviate ? " short" : " long"));
                // Made anew in each round, after the values are set, because a page menu keeps the
                // options it was created with.
                QMenu* menu = window.make_page_menu(match, &page, true);
                action_named(*action_named(*menu, c.entry)->menu(), label)->trigger();
                EXPECT_EQ(QApplication::clipboard()->text().toStdString(),
                          formatted(config(), label, options, c.print));
                delete menu;
            }
        }
    }
    // Abbreviating shortens the long page.
    QMenu* menu = window.make_page_menu(match, &page, true);
    // The loop ended with abbreviating off, and the first menu was made in that state. It is
    // triggered only after this change and must still copy the long text; if menus read the option
    // when triggered, both copies would have the same length.
    window.values().abbreviate_text.set(true);
    QMenu* short_menu = window.make_page_menu(match, &page, true);
    action_named(*action_named(*menu, "Copy Page")->menu(), "as Plain Text")->trigger();
    const QString long_text = QApplication::clipboard()->text();
    action_named(*action_named(*short_menu, "Copy Page")->menu(), "as Plain Text")->trigger();
    EXPECT_LT(QApplication::clipboard()->text().size(), long_text.size());
    delete menu;
    delete short_menu;
}

TEST_F(MainWindowTest, PageEntriesWithoutAPageOrMatchesAreDisabledItems) {
    MainWindow& window = open_window(make_data_set(1), false);
    const TeaseMatch match = window.values().list_of_tease_matches.get()->front();
    // No page and no matches: the two entries that depend on them stay in the menu, disabled and
    // without a submenu, while copying all pages is still offered.
    QMenu* menu = window.make_page_menu(match, nullptr, false);
    for (const QString entry : {"Copy Page", "Copy Matching Pages"}) {
        QAction* action = action_named(*menu, entry);
        EXPECT_FALSE(action->isEnabled());
        EXPECT_EQ(action->menu(), nullptr);
    }
    EXPECT_NE(action_named(*menu, "Copy All Pages")->menu(), nullptr);
    delete menu;
}

TEST_F(MainWindowTest, CopyingUrlsPutsTheAddressesOnTheClipboard) {
    MainWindow& window = open_window(make_data_set({numbered_tease(1), numbered_tease(2, "")}), false);
    const auto& list = *window.values().list_of_tease_matches.get();
    const TeaseMatch& unknown_author = list[0];  // tease 2, newest
    const TeaseMatch& known_author = list[1];
    QMenu* menu = window.make_tease_menu(known_author, PopupOrigin::LIST_ROW);
    action_named(*menu, "Copy URL of Tease")->trigger();
    // Tease number 1 has the id 1001 and its author the id 501, so the two addresses cannot be
    // confused.
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), get_url_of_tease(1001));
    action_named(*menu, "Copy URL of Author Profile")->trigger();
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), get_url_of_author(501));
    delete menu;

    // The command itself refuses an unknown author with an error prompt.
    QApplication::clipboard()->setText("kept");
    // The command is called directly because the menu disables this entry for an unknown author.
    // The text "kept" shows that the clipboard is left alone.
    window.copy_url_of_author_profile(unknown_author);
    EXPECT_EQ(QApplication::clipboard()->text(), "kept");
    const auto prompts = window.findChildren<PromptDialog*>();
    ASSERT_EQ(prompts.size(), 1);
    EXPECT_EQ(prompts.front()->windowTitle(), "Copy Error");
    std::vector<QString> texts;
    for (QLabel* label : prompts.front()->findChildren<QLabel*>()) texts.push_back(label->text());
    // The prompt may have further labels, so the message only has to be among them.
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Error copying author link"), texts.end());
    prompts.front()->close();
}

// ---- Opening
// -------------------------------------------------------------------------------------

TEST_F(MainWindowTest, OpeningWritesItsLineAndStaysOpenOnlyWhenSomethingWentWrong) {
    MainWindow& window = open_window(make_data_set({numbered_tease(1), numbered_tease(2, "")}));
    const auto& list = *window.values().list_of_tease_matches.get();

    // A custom command that fails leaves a warning, so the log stays with "Okay".
    set_launch_option(config(), "open", "custom", "exit 3");
    // The command has finished by the time this returns: the log is read right away, without
    // waiting, and already holds the exit code.
    window.open_tease(list[1]);
    auto dialogs = open_log_dialogs();
    ASSERT_EQ(dialogs.size(), 1U);
    EXPECT_EQ(dialogs.front()->windowTitle(), "Open Tease");
    EXPECT_TRUE(log_of(*dialogs.front()).contains("Opening tease #1001 'Tease-001-end'"));
    EXPECT_TRUE(log_of(*dialogs.front()).contains("exit code 3"));
    EXPECT_TRUE(has_okay_button(*dialogs.front()));
    // Once closed, this dialog no longer counts in open_log_dialogs, so the next step can again
    // expect exactly one.
    dialogs.front()->close();

    // The profile of an unknown author is an error instead of a launch.
    set_launch_option(config(), "open", "custom", "true");
    // list[0] is tease 2, whose author name is empty. The command set above would succeed, so a
    // log that stays open can only come from the unknown author.
    window.open_author_profile(list[0]);
    dialogs = open_log_dialogs();
    ASSERT_EQ(dialogs.size(), 1U);
    EXPECT_EQ(dialogs.front()->windowTitle(), "Open Author");
    EXPECT_TRUE(log_of(*dialogs.front()).contains("Cannot open author profile because the author is not known"));
    EXPECT_TRUE(has_okay_button(*dialogs.front()));
    dialogs.front()->close();

    // A command that succeeds closes its log at once, unless debug launch keeps
    // it.
    window.open_author_tease_list(list[1]);
    EXPECT_TRUE(open_log_dialogs().empty());
    // The command is still the one that succeeded just before. The debug value is the only thing
    // that changed for the log, which now stays open with its button.
    window.values().debug_launch.set(true);
    window.open_url("https://example.org/");
    dialogs = open_log_dialogs();
    ASSERT_EQ(dialogs.size(), 1U);
    EXPECT_EQ(dialogs.front()->windowTitle(), "Launch");
    EXPECT_TRUE(has_okay_button(*dialogs.front()));
    dialogs.front()->close();
}

// ---- Summary page
// -----------------------------------------------------------------------------------

TEST_F(MainWindowTest, SummaryOfTwoHundredFiftyMatchesWritesAHundredAndWarns) {
    MainWindow& window = open_window(make_data_set(250));
    set_launch_option(config(), "summary", "none");
    use_own_temp_directory();
    // The directory has to be in place before this click, since the page is written during it: the
    // log and the file are examined straight afterwards.
    window.findChild<QPushButton*>("generate_summary_button")->click();

    const auto dialogs = open_log_dialogs();
    ASSERT_EQ(dialogs.size(), 1U);
    LogDialog& dialog = *dialogs.front();
    EXPECT_EQ(dialog.windowTitle(), "Generate Summary");
    EXPECT_TRUE(has_okay_button(dialog));
    const QString log = log_of(dialog);
    EXPECT_TRUE(log.contains("Limited match results to the top 100 matches")) << log.toStdString();

    const std::vector<std::filesystem::path> files = files_in_temp_directory();
    ASSERT_EQ(files.size(), 1U);
    EXPECT_EQ(files.front().extension(), ".html");
    // Ties the log to the disk: the path it reports must be that of the one file found. Going
    // through UTF-16 keeps the path independent of the local 8-bit encoding.
    EXPECT_TRUE(log.contains("Created '" + QString::fromStdU16String(files.front().u16string()) + "'"))
        << log.toStdString();
    std::ifstream file(files.front());
    std::stringstream page;
    page << file.rdbuf();
    // Newest first: teases 250 down to 151 are in the page, the older ones are not.
    for (int number = 1; number <= 250; ++number) {
        char title[32];
        // The three padded digits and the "-end" make each title unique as a substring. A bare
        // "Tease-2" would also be found inside "Tease-25".
        std::snprintf(title, sizeof title, "Tease-%03d-end", number);
        // The limit of 100 keeps the numbers 250 down to 151. At the edge, 151 must be found and
        // 150 must not.
        EXPECT_EQ(page.str().find(title) != std::string::npos, number > 150) << title;
    }
    EXPECT_NE(page.str().find("data:image/svg+xml,"), std::string::npos);
    dialog.close();
}

TEST_F(MainWindowTest, SuccessfulSummaryClosesItsLogOnItsOwnAndLeavesThePage) {
    MainWindow& window = open_window(make_data_set(5));
    set_launch_option(config(), "summary", "none");
    use_own_temp_directory();
    // Five matches are below the limit of 100, so no warning is written and nothing holds the log
    // open, unlike in the test above.
    window.generate_summary();
    EXPECT_TRUE(open_log_dialogs().empty());
    EXPECT_EQ(files_in_temp_directory().size(), 1U);
}

// ---- Keypad
// ------------------------------------------------------------------------------------------

// Records the key events it receives.
class KeyRecorder : public QWidget {
public:
    using QWidget::QWidget;
    // Key and modifiers of each recorded press, in order of arrival; the test empties it before
    // every case.
    std::vector<std::pair<int, Qt::KeyboardModifiers>> keys;

protected:
    // Does not call the base class, which would ignore the event and so let it travel on to the
    // parent window.
    void keyPressEvent(QKeyEvent* event) override {
        // The test's own presses of Shift and Control come first; only the key
        // itself counts.
        const int key = event->key();
        if (key != Qt::Key_Shift && key != Qt::Key_Control) keys.emplace_back(key, event->modifiers());
    }
};

TEST_F(MainWindowTest, KeypadKeysArriveAsTheOrdinaryKeys) {
    MainWindow& window = open_window(make_data_set(1));
    auto* recorder = new KeyRecorder(&window);
    recorder->setFocusPolicy(Qt::StrongFocus);
    // A child added to a window that is already shown stays hidden until it is shown itself, and a
    // hidden widget cannot take the focus.
    recorder->show();
    recorder->setFocus();
    struct Case {
        int key;
        Qt::KeyboardModifiers modifiers;
        int expected_key;
        Qt::KeyboardModifiers expected_modifiers;
    };
    const Qt::KeyboardModifiers keypad = Qt::KeypadModifier;
    // Enter becomes Return with or without the keypad flag. The navigation keys keep their code
    // and lose only that flag, so keypad with Shift and Left arrives as Shift and Left. A digit
    // such as 5 keeps the flag.
    const std::vector<Case> cases{
        {Qt::Key_Enter, keypad, Qt::Key_Return, Qt::NoModifier},
        {Qt::Key_Enter, Qt::NoModifier, Qt::Key_Return, Qt::NoModifier},
        {Qt::Key_PageDown, keypad, Qt::Key_PageDown, Qt::NoModifier},
        {Qt::Key_PageUp, keypad, Qt::Key_PageUp, Qt::NoModifier},
        {Qt::Key_Left, keypad | Qt::ShiftModifier, Qt::Key_Left, Qt::ShiftModifier},
        {Qt::Key_Right, keypad, Qt::Key_Right, Qt::NoModifier},
        {Qt::Key_Up, keypad, Qt::Key_Up, Qt::NoModifier},
        {Qt::Key_Down, keypad | Qt::ControlModifier, Qt::Key_Down, Qt::ControlModifier},
        {Qt::Key_Home, keypad, Qt::Key_Home, Qt::NoModifier},
        {Qt::Key_End, keypad, Qt::Key_End, Qt::NoModifier},
        {Qt::Key_Insert, keypad, Qt::Key_Insert, Qt::NoModifier},
        {Qt::Key_Delete, keypad, Qt::Key_Delete, Qt::NoModifier},
        // Digits and ordinary keys pass unchanged.
        {Qt::Key_5, keypad, Qt::Key_5, keypad},
        {Qt::Key_Return, Qt::NoModifier, Qt::Key_Return, Qt::NoModifier},
    };
    for (const Case& c : cases) {
        recorder->keys.clear();
        QTest::keyPress(recorder, static_cast<Qt::Key>(c.key), c.modifiers);
        // Exactly one press may arrive: a translated key has to replace the original, not follow
        // it. The assertion also protects the calls of front() below from an empty list.
        ASSERT_EQ(recorder->keys.size(), 1U) << c.key;
        EXPECT_EQ(recorder->keys.front().first, c.expected_key) << c.key;
        EXPECT_EQ(recorder->keys.front().second, c.expected_modifiers) << c.key;
    }
}

// ---- Closing
// -------------------------------------------------------------------------------------------

TEST_F(MainWindowTest, ClosingForARestartLeavesTheActionForTheEntry) {
    // A stand-alone action for this test, which checks only that the same object is still in the
    // cell; it does not call perform_action itself.
    class ExitAction final : public IShutdownAction {
    public:
        int perform_action(IProgressDisplay&) override { return 7; }
    };
    MainWindow& window = open_window(make_data_set(1));
    // Sharing ownership keeps the cell alive after the window is gone, so it can still be read at
    // the end of the test.
    const std::shared_ptr<ShutdownActionCell> cell = window.shutdown_action_cell();
    EXPECT_EQ(window.shutdown_action(), nullptr);
    const auto action = std::make_shared<ExitAction>();
    cell->set(action);
    window.close_application();
    // The window is destroyed by a deferred delete. No event loop is running here, so the event is
    // delivered by hand; after this line the reference window must not be used.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(window_, nullptr);
    EXPECT_EQ(cell->get(), action);
}

TEST_F(MainWindowTest, ClosingTheWindowOtherwiseLeavesNoAction) {
    MainWindow& window = open_window(make_data_set(1));
    const std::shared_ptr<ShutdownActionCell> cell = window.shutdown_action_cell();
    window.close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(window_, nullptr);
    // An ordinary close destroys the window in the same way but puts nothing in the cell, which is
    // how the two ways of closing can be told apart afterwards.
    EXPECT_EQ(cell->get(), nullptr);
}

}  // namespace
}  // namespace torvix

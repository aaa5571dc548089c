/*
 * Drives a query panel with keys, pastes and caret moves, then checks both what it shows and what
 * it publishes. The fixture owns the data the panel works on, so a test can change an input or
 * read a result from outside the panel. Its runs go through recording dialogs that open no window,
 * while tests of the real progress dialog build their own objects. Colours are checked in two
 * ways, as format ranges of a text and as pixels of a grab. Tests that depend on layout or pixels
 * first wait for an exposed window and process pending events.
 */
#include "client/view/gui/panels/raw_query_panel.hpp"

#include <gtest/gtest.h>

#include <chrono>

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include "client/query/query_test_catalogue.hpp"
#include "client/query/query_test_variables.hpp"
#include "client/util/tease_match_sorter.hpp"
#include "client/view/gui/panels/expansion_text.hpp"
#include "client/view/gui/panels/query_entry.hpp"
#include "client/view/gui/panels/stoppable_query_progress_dialog.hpp"
#include "client/view/gui/panels/visible_formats.hpp"
#include "client/view/gui/theme.hpp"
#include "client/view/gui/util/paint_counter.hpp"
#include "client/view/gui/util/value_datum.hpp"
#include "client/view/gui/widgets/wrapped_text.hpp"
#include "common/util/ref.hpp"

namespace torvix {
namespace {

using query_test::QueryTestVariables;
using Variables = std::vector<std::pair<std::string, std::string>>;

// Records what the panel shows around a run; can stop the run at its first progress report,
// as "Cancel" does.
struct RunRecord {
    int runs = 0;
    std::vector<int> progress;
    std::vector<QueryRunPrompt> prompts;
    bool cancel_at_first_report = false;
};

// The panel owns this object, so what it records goes to a RunRecord outside it, which the test
// can read at any time and which must outlive the panel.
class RecordingRunDialogs final : public IQueryRunDialogs {
public:
    explicit RecordingRunDialogs(RunRecord& record) : record_(record) {}

    // Opening the progress display is what counts as a run, so a query rejected before that leaves
    // the count alone.
    std::unique_ptr<IQueryRunProgress> open_progress(QWidget&, std::int64_t, std::stop_source stop_source) override {
        ++record_.runs;
        return std::make_unique<Progress>(record_, std::move(stop_source));
    }
    void show_prompt(QWidget&, const QueryRunPrompt& prompt) override { record_.prompts.push_back(prompt); }

private:
    struct Progress final : IQueryRunProgress {
        Progress(RunRecord& record, std::stop_source stop_source)
            : record(record), stop_source(std::move(stop_source)) {}
        void show_progress(int percentage_complete) override {
            record.progress.push_back(percentage_complete);
            // Copies of a stop_source share one stop state, so the request made on this copy is
            // seen by the run that handed it over.
            if (record.cancel_at_first_report) stop_source.request_stop();
        }
        RunRecord& record;
        std::stop_source stop_source;
    };

    RunRecord& record_;
};

// A formatted stretch of text, with an exclusive end, in the positions of the text document. An
// empty colour name means that the format sets no such brush.
struct Mark {
    int start;
    int end;
    QString foreground;
    QString background;
    bool underlined;
};

// Keeps the order of the format ranges, which matters where marks overlap: a later one lies above
// an earlier one.
std::vector<Mark> marks_of(const QTextEdit& text_edit) {
    std::vector<Mark> marks;
    for (const QTextLayout::FormatRange& range : text_format_ranges(*text_edit.document())) {
        const QTextCharFormat& format = range.format;
        marks.push_back({range.start, range.start + range.length,
                         format.hasProperty(QTextFormat::ForegroundBrush) ? format.foreground().color().name() : "",
                         format.hasProperty(QTextFormat::BackgroundBrush) ? format.background().color().name() : "",
                         format.fontUnderline()});
    }
    return marks;
}

// Both ends must match exactly. Callers often add value_or(Mark{}), whose colour is empty and
// whose underline is false, so a missing mark fails the check instead of reading an empty
// optional.
std::optional<Mark> mark_at(const QTextEdit& text_edit, int start, int end) {
    for (const Mark& mark : marks_of(text_edit)) {
        if (mark.start == start && mark.end == end) return mark;
    }
    return std::nullopt;
}

class RawQueryPanelTest : public ::testing::Test {
protected:
    void SetUp() override { configure_theme_styles(*qApp); }

    // The panel gets no parent, which leaves panel_ as its one owner. It is not shown either:
    // tests that need layout, focus or pixels must show it and wait for the window.
    RawQueryPanel& make_panel() {
        panel_ = std::make_unique<RawQueryPanel>(nullptr, teases_, variables_, list_of_tease_matches_,
                                                 selected_tease_index_, sorter_, list_of_active_sort_keys_,
                                                 variables_changed_, std::make_unique<RecordingRunDialogs>(record_));
        panel_->resize(800, 200);
        return *panel_;
    }

    void type(const QString& text) { QTest::keyClicks(&panel_->entry(), text); }
    void press(Qt::Key key) { QTest::keyClick(&panel_->entry(), key); }
    std::string entry_text() const { return panel_->entry().get_text(); }
    std::vector<std::string> titles() const {
        std::vector<std::string> list;
        for (const TeaseMatch& match : *list_of_tease_matches_.get()) list.push_back(match.tease().title());
        return list;
    }

    std::vector<Tease> teases_ = query_test::catalogue_of_titles({"big cat", "dog", "small cat", "bird"});
    QueryTestVariables variables_{{{"x", "title contains cat"}, {"loop", "$loop"}}};
    // Starts with an empty list, not a null pointer, because titles() dereferences it without a
    // check.
    ValueDatum<RawQueryPanel::MatchList> list_of_tease_matches_{std::make_shared<const std::vector<TeaseMatch>>()};
    ValueDatum<std::optional<int>> selected_tease_index_{std::nullopt};
    TeaseMatchSorter sorter_{default_sort_keys()};
    SimpleRef<std::vector<OrderedSortKey>> list_of_active_sort_keys_;
    Datum variables_changed_;
    RunRecord record_;
    // Declared last and therefore destroyed first, while the data and the record that the panel
    // and its dialogs refer to still exist.
    std::unique_ptr<RawQueryPanel> panel_;
};

TEST_F(RawQueryPanelTest, StartsInvalidWithTheStartOfAQueryExpected) {
    RawQueryPanel& panel = make_panel();
    EXPECT_EQ(panel.status_text(), "Infix Error: Unexpected end of input when expecting a query");
    EXPECT_FALSE(panel.is_input_valid());
    EXPECT_TRUE(panel.expected_text().startsWith("(, ")) << panel.expected_text().toStdString();
    EXPECT_TRUE(panel.expected_text().contains("not ")) << panel.expected_text().toStdString();
    // Suggestions for the empty input with the caret at 0 are what may start a query.
    EXPECT_EQ(panel.suggestion_text(), panel.expected_text());
    EXPECT_TRUE(marks_of(panel.entry()).empty());
    EXPECT_FALSE(panel.validity_icon().pixmap().isNull());
    EXPECT_TRUE(panel.expansion().toPlainText().isEmpty());

    // Return on an invalid query runs nothing.
    press(Qt::Key_Return);
    EXPECT_EQ(record_.runs, 0);
    EXPECT_EQ(entry_text(), "");
}

TEST_F(RawQueryPanelTest, ValidQueryIsColouredAndShowsItsIcon) {
    RawQueryPanel& panel = make_panel();
    // Taken as an image before the query becomes valid, so that the later comparison is one of
    // pixels.
    const QImage invalid_icon = panel.validity_icon().pixmap().toImage();
    type("title contains 'big cat'");
    EXPECT_EQ(panel.status_text(), "Okay");
    EXPECT_TRUE(panel.is_input_valid());
    EXPECT_NE(panel.validity_icon().pixmap().toImage(), invalid_icon);
    for (const QTextEdit* text :
         {static_cast<QTextEdit*>(&panel.entry()), static_cast<QTextEdit*>(&panel.expansion())}) {
        EXPECT_EQ(mark_at(*text, 0, 5).value_or(Mark{}).foreground, "#ffffff");
        EXPECT_EQ(mark_at(*text, 6, 14).value_or(Mark{}).foreground, "#ffff88");
        EXPECT_EQ(mark_at(*text, 16, 23).value_or(Mark{}).foreground, "#ffddff");
        for (const Mark& mark : marks_of(*text)) EXPECT_FALSE(mark.underlined);
    }
    EXPECT_TRUE(panel.expected_text().contains("and ")) << panel.expected_text().toStdString();
}

TEST_F(RawQueryPanelTest, InvalidQueryIsUnderlinedInBothRows) {
    RawQueryPanel& panel = make_panel();
    type("title contains 'big");
    EXPECT_FALSE(panel.is_input_valid());
    EXPECT_TRUE(panel.status_text().startsWith("Token Error: ")) << panel.status_text().toStdString();
    for (const QTextEdit* text :
         {static_cast<QTextEdit*>(&panel.entry()), static_cast<QTextEdit*>(&panel.expansion())}) {
        const std::optional<Mark> error = mark_at(*text, 15, 16);
        ASSERT_TRUE(error);
        EXPECT_EQ(error->foreground, "#ffcccc");
        EXPECT_EQ(error->background, "#884444");
        EXPECT_TRUE(error->underlined);
        // The error mark lies above the colours.
        EXPECT_EQ(marks_of(*text).back().start, 15);
    }
}

TEST_F(RawQueryPanelTest, MarksCountUtf16ColumnsAfterWideCharacters) {
    RawQueryPanel& panel = make_panel();
    // U+1F600 takes two UTF-16 units: the verb starts at column 9, not 8.
    panel.entry().set_text("title contains '\xF0\x9F\x98\x80' nonsense");
    // The opening quote is at 15, so the emoji covers 16 to 18, the closing quote is at 18 and
    // "nonsense" runs from 20 to 28. Counted in code points it would start at 19, and in UTF-8
    // bytes at 22.
    EXPECT_EQ(mark_at(panel.entry(), 16, 18).value_or(Mark{}).foreground, "#ffddff");
    EXPECT_TRUE(mark_at(panel.entry(), 20, 28).value_or(Mark{}).underlined);
}

TEST_F(RawQueryPanelTest, VariableTokensAreColouredInTheExpansionAndMarkedUnderTheCaret) {
    RawQueryPanel& panel = make_panel();
    type("$x and");
    EXPECT_EQ(panel.expansion().toPlainText(), "title contains cat and");
    EXPECT_FALSE(mark_at(panel.entry(), 0, 2));
    EXPECT_EQ(mark_at(panel.expansion(), 15, 18).value_or(Mark{}).foreground, "#ffddff");
    QTextCursor cursor = panel.entry().textCursor();
    // Moving the caret without an edit is enough to move the mark. Position 1 is inside "$x",
    // whose 18 expanded characters and the space after them make the mark 0 to 19.
    cursor.setPosition(1);
    panel.entry().setTextCursor(cursor);
    EXPECT_EQ(panel.expansion().token_mark(), (std::pair{0, 19}));
}

TEST_F(RawQueryPanelTest, RecursiveReferenceIsMarkedInTheEntryOnly) {
    RawQueryPanel& panel = make_panel();
    type("$loop");
    EXPECT_TRUE(mark_at(panel.entry(), 0, 5).value_or(Mark{}).underlined);
    for (const Mark& mark : marks_of(panel.expansion())) EXPECT_FALSE(mark.underlined);
}

TEST_F(RawQueryPanelTest, TabCompletesTheCommonRestAndKeepsTheFocus) {
    RawQueryPanel& panel = make_panel();
    // The line edit added below gives Tab another widget to move to; without one, the focus check
    // after Tab would prove little.
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    panel_->setParent(&window);
    layout->addWidget(panel_.get());
    layout->addWidget(new QLineEdit(&window));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    panel.set_focus();
    ASSERT_TRUE(panel.entry().hasFocus());

    struct Case {
        QString typed;
        std::string after_tab;
    };
    // "author" stays as it is because it begins several field names and they share nothing beyond
    // it. The other two have a single way to go on, so the rest is inserted with its trailing
    // space.
    const Case cases[] = {{"tit", "title "}, {"author", "author"}, {"title contains cat o", "title contains cat or "}};
    for (const Case& c : cases) {
        panel.entry().set_text("");
        type(c.typed);
        press(Qt::Key_Tab);
        EXPECT_EQ(entry_text(), c.after_tab) << c.typed.toStdString();
        EXPECT_TRUE(panel.entry().hasFocus());
    }
    // A QWidget deletes its children, so the panel must leave the window before the window is
    // destroyed; otherwise panel_ would delete it a second time.
    panel_->setParent(nullptr);
}

TEST_F(RawQueryPanelTest, ReturnPublishesTheSortedResultAndSelectsTheFirst) {
    make_panel();
    type("title contains cat");
    press(Qt::Key_Return);
    EXPECT_EQ(record_.runs, 1);
    EXPECT_EQ(record_.progress.back(), 100);
    EXPECT_EQ(entry_text(), "title contains cat");  // Return inserts nothing
    // Newest first by the default keys: equal dates, so the higher id first.
    EXPECT_EQ(titles(), (std::vector<std::string>{"small cat", "big cat"}));
    EXPECT_EQ(selected_tease_index_.get(), 0);
    EXPECT_TRUE(record_.prompts.empty());

    // A search without matches still publishes its list: the earlier titles go, and the selection
    // becomes nullopt because there is no row 0 to select.
    panel_->entry().set_text("title contains horse");
    press(Qt::Key_Return);
    EXPECT_TRUE(titles().empty());
    EXPECT_EQ(selected_tease_index_.get(), std::nullopt);
}

TEST_F(RawQueryPanelTest, RunsUnderTheApplicationsDialogsWhenNoneAreGiven) {
    QWidget window;
    window.resize(900, 300);
    // Declared after its parent, so the panel is destroyed first and takes itself out of the
    // window's children. In the other order the window would try to delete an object on the stack.
    RawQueryPanel panel(&window, teases_, variables_, list_of_tease_matches_, selected_tease_index_, sorter_,
                        list_of_active_sort_keys_, variables_changed_);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    panel.entry().set_text("title contains cat");
    panel.execute_query();
    EXPECT_EQ(titles(), (std::vector<std::string>{"small cat", "big cat"}));
    // The progress dialog and the wait cursor went with the run.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(RawQueryPanelTest, CancelledSearchKeepsTheEarlierResults) {
    make_panel();
    type("title contains cat");
    press(Qt::Key_Return);
    ASSERT_EQ(titles().size(), 2U);
    const RawQueryPanel::MatchList earlier = list_of_tease_matches_.get();

    // Set after the first run, so that one completes and gives the results which the second,
    // stopped at its first report, must leave alone.
    record_.cancel_at_first_report = true;
    panel_->entry().set_text("title contains d");
    press(Qt::Key_Return);
    EXPECT_EQ(record_.runs, 2);
    // Compares the shared pointers, not the contents: even an equal list published anew would fail
    // here.
    EXPECT_EQ(list_of_tease_matches_.get(), earlier);
    EXPECT_EQ(selected_tease_index_.get(), 0);
    EXPECT_TRUE(record_.prompts.empty());
}

// A search held up by one slow page runs off the GUI thread: the progress dialog keeps painting,
// and Cancel ends the run at once, inside that page, leaving the earlier results in place.
TEST(RawQueryPanelRun, ASlowSearchKeepsTheDialogPaintingAndCancelEndsItAtOnce) {
    using Clock = std::chrono::steady_clock;
    configure_theme_styles(*qApp);
    std::vector<Tease> teases = query_test::catalogue_of_titles({"cat", "dog"});
    auto fields = query_test::tease_fields(3);
    // The text consists of eight letters and a space over and over, without a digit, so the
    // pattern used below can never match and the search has to go through the whole page. As it is
    // a single page, a stop noticed only between pages would come too late.
    std::string page;
    while (page.size() < 150'000'000) page += "abcdefgh ";
    fields.list_of_pages = query_test::pages({page});
    teases.emplace_back(std::move(fields));
    const QueryTestVariables variables;
    ValueDatum<RawQueryPanel::MatchList> matches{std::make_shared<const std::vector<TeaseMatch>>()};
    ValueDatum<std::optional<int>> selected{std::nullopt};
    const TeaseMatchSorter sorter{default_sort_keys()};
    SimpleRef<std::vector<OrderedSortKey>> sort_keys;
    Datum variables_changed;

    QWidget window;
    window.resize(900, 300);
    RawQueryPanel panel(&window, teases, variables, matches, selected, sorter, sort_keys, variables_changed);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    panel.entry().set_text("title contains cat");
    panel.execute_query();
    // The quick first run leaves one match. Holding on to its list lets the end of the test show
    // that the cancelled run did not replace it.
    const RawQueryPanel::MatchList earlier = matches.get();
    ASSERT_EQ(earlier->size(), 1U);

    PaintCounter counter;
    int paints_while_running = 0;
    Clock::time_point cancelled;
    // Both timers are set before execute_query, which returns only when the run is over, so they
    // can fire in time only if events are served during the run. The counter is installed here,
    // after the dialog has come up, so its first paints are not counted, and update() asks for a
    // new one.
    QTimer::singleShot(150, [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        ASSERT_NE(dialog, nullptr);
        dialog->installEventFilter(&counter);
        dialog->update();
    });
    // The count is read before the click, so a repaint caused by the button itself cannot pass for
    // one made during the search.
    QTimer::singleShot(300, [&] {
        paints_while_running = counter.paints;
        QWidget* dialog = QApplication::activeModalWidget();
        ASSERT_NE(dialog, nullptr);
        auto* cancel = dialog->findChild<QPushButton*>("cancel_button");
        ASSERT_NE(cancel, nullptr);
        cancelled = Clock::now();
        cancel->click();
    });
    panel.entry().set_text("text matches '\\w+\\d'");
    const Clock::time_point started = Clock::now();
    panel.execute_query();
    const Clock::time_point ended = Clock::now();
    // A failed ASSERT in a timer's lambda leaves only that lambda. The time then keeps its default
    // value, and so it does if the run ends before the second timer fires; this check catches
    // both.
    ASSERT_NE(cancelled, Clock::time_point()) << "the run ended before Cancel, after "
                                              << std::chrono::duration<double>(ended - started).count() << " s";
    EXPECT_GT(paints_while_running, 0);
    EXPECT_LT(ended - cancelled, std::chrono::milliseconds(100));
    EXPECT_EQ(matches.get(), earlier);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(RawQueryPanelTest, UpAndDownRecallTheQueriesRun) {
    make_panel();
    for (const char* query : {"title contains cat", "title contains dog"}) {
        panel_->entry().set_text(query);
        press(Qt::Key_Return);
    }
    // Typed after the last run, this makes "title contains dog or" the draft, which the first Up
    // puts aside and the last Down brings back.
    type(" or");
    press(Qt::Key_Up);
    EXPECT_EQ(entry_text(), "title contains dog");
    EXPECT_EQ(panel_->status_text(), "Okay");
    press(Qt::Key_Up);
    EXPECT_EQ(entry_text(), "title contains cat");
    press(Qt::Key_Up);
    EXPECT_EQ(entry_text(), "title contains cat");
    // The third Up found nothing older and must not count as a step. Two Downs are then enough:
    // from "cat" to "dog", and from there to the draft.
    press(Qt::Key_Down);
    press(Qt::Key_Down);
    EXPECT_EQ(entry_text(), "title contains dog or");
    // 18 characters of the query and 3 of " or" make 21, so the caret is at the end of the draft
    // and typing can go on there.
    EXPECT_EQ(panel_->entry().textCursor().position(), 21);
}

TEST_F(RawQueryPanelTest, ChangedVariablesRevalidateTheSameText) {
    RawQueryPanel& panel = make_panel();
    type("$y");
    EXPECT_FALSE(panel.is_input_valid());
    // Assigns to the object that the panel already refers to. The entry's text does not change, so
    // it is the notification that brings about the new check.
    variables_ = QueryTestVariables(Variables{{"y", "title contains cat"}});
    variables_changed_.notify();
    EXPECT_TRUE(panel.is_input_valid());
    EXPECT_EQ(panel.expansion().toPlainText(), "title contains cat");
    panel_.reset();
    // The listener went with the panel.
    variables_changed_.notify();
}

TEST_F(RawQueryPanelTest, LongExpansionShowsAScrollBar) {
    RawQueryPanel& panel = make_panel();
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    EXPECT_EQ(panel.expansion().verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    std::string query = "title contains cat";
    // Adds 22 characters a time to the first 18, which makes 1338, more than the permitted number
    // of lines can hold at this width.
    for (int i = 0; i < 60; ++i) query += " or title contains cat";
    panel.entry().set_text(query);
    QApplication::processEvents();
    EXPECT_GT(panel.expansion().content_line_count(), RawQueryPanel::EXPANSION_MAX_LINE_COUNT);
    EXPECT_EQ(panel.expansion().display_line_count(), RawQueryPanel::EXPANSION_MAX_LINE_COUNT);
    EXPECT_EQ(panel.expansion().verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    panel.entry().set_text("title");
    QApplication::processEvents();
    EXPECT_EQ(panel.expansion().verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
}

// Share of the grab's pixels in the colour.
double share_of_colour(const QImage& image, QRgb colour) {
    qint64 count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) count += image.pixel(x, y) == colour ? 1 : 0;
    }
    return static_cast<double>(count) / static_cast<double>(image.width() * image.height());
}

TEST_F(RawQueryPanelTest, ScreenshotsShowTheErrorMarkOnlyForAnInvalidQuery) {
    RawQueryPanel& panel = make_panel();
    panel.resize(700, 150);
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    // The short form "#844" means "#884444", the background of the error mark. rgb() sets the
    // alpha to 0xFF, as the RGB32 format of the grab does, so whole pixel values can be compared.
    const QRgb error_back = QColor("#844").rgb();
    const QRgb field_fore = QColor("#FFF").rgb();
    struct Case {
        const char* name;
        const char* query;
        bool has_error_mark;
    };
    const Case cases[] = {{"valid", "title contains 'big cat' and rating > 3", false},
                          {"invalid", "title contains 'big cat' and rating >> 3", true}};
    for (const Case& c : cases) {
        panel.entry().set_text(c.query);
        QApplication::processEvents();
        const QImage entry = panel.entry().grab().toImage().convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(share_of_colour(entry, error_back) > 0, c.has_error_mark) << c.name;
        EXPECT_GT(share_of_colour(entry, field_fore), 0) << c.name;
        // Set TORVIX_SCREENSHOT_DIR to look at the whole panel.
        if (const QString directory = qEnvironmentVariable("TORVIX_SCREENSHOT_DIR"); !directory.isEmpty()) {
            panel.grab().save(directory + "/query_panel_" + c.name + ".png");
        }
    }
}

TEST_F(RawQueryPanelTest, AQueryOverTheLimitIsRefusedWithAStatusLineAndNotChecked) {
    RawQueryPanel& panel = make_panel();
    type("title contains cat");
    const QString expansion = panel.expansion().toPlainText();
    const std::vector<Mark> marks = marks_of(panel.entry());
    // The entry already holds 18 bytes, so the paste brings the total to exactly the 70,000 that
    // the status line reports.
    QApplication::clipboard()->setText(QString(70'000 - 18, QLatin1Char('x')));
    panel.entry().paste();
    EXPECT_EQ(panel.status_text(), "Query too long: 70,000 bytes; at most 65,536");
    // The entry kept its text, and what the strip shows still belongs to it.
    EXPECT_EQ(entry_text(), "title contains cat");
    EXPECT_TRUE(panel.is_input_valid());
    EXPECT_EQ(panel.expansion().toPlainText(), expansion);
    EXPECT_EQ(marks_of(panel.entry()).size(), marks.size());
    EXPECT_EQ(panel.validation().expansion_text, "title contains cat");
    if (const QString directory = qEnvironmentVariable("TORVIX_SCREENSHOT_DIR"); !directory.isEmpty()) {
        panel.grab().save(directory + "/query_panel_too_long.png");
    }
    // The next edit is checked as usual.
    type(" o");
    EXPECT_EQ(panel.status_text(), "Infix Error: Unknown field name or operator");
}

TEST_F(RawQueryPanelTest, ALongQueryIsColouredWhereverItIsShown) {
    RawQueryPanel& panel = make_panel();
    panel.resize(700, 260);
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    std::string query = "rating > 3";
    // Adds 14 characters a time. With the first 10 and the 22 of the last condition the query has
    // 14,032, far more than either text can show at once.
    for (int i = 0; i < 1000; ++i) query += " or rating > 3";
    query += " or title contains cat";
    panel.entry().set_text(query);
    QApplication::processEvents();
    ASSERT_EQ(panel.status_text(), "Okay");
    const int length = static_cast<int>(query.size());
    // The last field, at the end, is white in both texts; the caret's token is marked.
    for (const QTextEdit* text :
         {static_cast<QTextEdit*>(&panel.entry()), static_cast<QTextEdit*>(&panel.expansion())}) {
        // The last condition is 18 characters long and "title" takes the first 5 of them, hence
        // length - 18 to length - 13. No variable is used, so the columns hold for both texts.
        EXPECT_EQ(mark_at(*text, length - 18, length - 13).value_or(Mark{}).foreground, "#ffffff");
    }
    EXPECT_EQ(panel.expansion().token_mark(), (std::pair{length - 3, length}));
    // Back at the start, the first condition is coloured too.
    press(Qt::Key_Home);
    QApplication::processEvents();
    EXPECT_EQ(mark_at(panel.entry(), 0, 6).value_or(Mark{}).foreground, "#ffffff");
    EXPECT_EQ(mark_at(panel.expansion(), 0, 6).value_or(Mark{}).foreground, "#ffffff");
    if (const QString directory = qEnvironmentVariable("TORVIX_SCREENSHOT_DIR"); !directory.isEmpty()) {
        panel.grab().save(directory + "/query_panel_long_query_start.png");
    }
    // And at the end again, the expansion shows the caret's token.
    press(Qt::Key_End);
    QApplication::processEvents();
    // Rectangles inside the viewport mean that the mark is really visible, so the expansion must
    // have scrolled to it; token_mark() alone would not show that.
    EXPECT_FALSE(panel.expansion().token_mark_rects(panel.expansion().viewport()->rect()).isEmpty());
    if (const QString directory = qEnvironmentVariable("TORVIX_SCREENSHOT_DIR"); !directory.isEmpty()) {
        panel.grab().save(directory + "/query_panel_long_query_end.png");
    }
}

// The colour of the pixel, as a name.
QString colour_at(const QImage& image, QPoint point) {
    // The name has the form "#rrggbb" without alpha, so it can be compared with the names used for
    // the marks.
    return QColor(image.pixel(point)).name();
}

TEST_F(RawQueryPanelTest, TheCaretsTokenKeepsItsColoursInsideAGroove) {
    RawQueryPanel& panel = make_panel();
    panel.resize(700, 150);
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    type("title contains cat and rating > 3");
    // The caret inside "contains" marks it up to the next token.
    QTextCursor cursor = panel.entry().textCursor();
    cursor.setPosition(8);
    panel.entry().setTextCursor(cursor);
    QApplication::processEvents();
    ASSERT_EQ(panel.expansion().token_mark(), (std::pair{6, 15}));

    // Grabs the viewport and not the whole widget, because the mark's rectangles are in viewport
    // coordinates and serve as pixel positions in this image.
    const QImage image = panel.expansion().viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    if (const QString directory = qEnvironmentVariable("TORVIX_SCREENSHOT_DIR"); !directory.isEmpty()) {
        panel.grab().save(directory + "/query_panel_token_mark.png");
    }
    const QList<QRect> rects = panel.expansion().token_mark_rects(panel.expansion().viewport()->rect());
    ASSERT_EQ(rects.size(), 1);
    const QRect mark = rects.front();
    // A groove: dark then light at the top and left, light then dark at the bottom and right.
    EXPECT_EQ(colour_at(image, mark.topLeft()), "#3f3f3f");
    EXPECT_EQ(colour_at(image, mark.topLeft() + QPoint(1, 1)), "#7f7f7f");
    EXPECT_EQ(colour_at(image, QPoint(mark.center().x(), mark.bottom())), "#7f7f7f");
    EXPECT_EQ(colour_at(image, QPoint(mark.right() - 1, mark.center().y())), "#3f3f3f");
    // Inside: the verb's own colour on the mark's black.
    int black = 0;
    int verb = 0;
    // Leaves out the two lines of the groove on all four sides, so that its greys are not looked
    // at and only the text and its background count.
    for (int y = mark.top() + 2; y < mark.bottom() - 1; ++y) {
        for (int x = mark.left() + 2; x < mark.right() - 1; ++x) {
            const QString colour = colour_at(image, QPoint(x, y));
            black += colour == "#000000" ? 1 : 0;
            verb += colour == "#ffff88" ? 1 : 0;
        }
    }
    // Smoothed edges of letters have colours in between and match neither name, so the bounds ask
    // for a fair share of black and a few pixels of the pure verb colour.
    EXPECT_GT(black, mark.width() * mark.height() / 3);
    EXPECT_GT(verb, 10);
    // Outside the mark the text keeps the text's own background.
    EXPECT_NE(colour_at(image, QPoint(mark.right() + 3, mark.center().y())), "#000000");
}

TEST(StoppableQueryProgressDialog, CancelAndEscapeRequestTheStopDuringTheRun) {
    configure_theme_styles(*qApp);
    QWidget parent;
    parent.resize(600, 400);
    parent.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
    // Each pass needs its own stop_source, since a stop once requested cannot be taken back and
    // would make the second pass succeed by itself.
    for (const bool by_escape : {false, true}) {
        std::stop_source stop_source;
        StoppableQueryProgressDialog dialog(&parent, 1234, stop_source);
        auto* cancel = dialog.findChild<QPushButton*>("cancel_button");
        ASSERT_NE(cancel, nullptr);
        EXPECT_EQ(cancel->text(), "Cancel");
        // Checks the button's far corner in the dialog's coordinates, so a button cut off by the
        // dialog's edge fails.
        EXPECT_TRUE(dialog.rect().contains(cancel->mapTo(&dialog, cancel->rect().bottomRight())));
        if (const QString directory = qEnvironmentVariable("TORVIX_SCREENSHOT_DIR"); !directory.isEmpty()) {
            dialog.grab().save(directory + "/query_progress_cancel.png");
        }
        // Posted, as input arrives while the query runs; the GUI thread serves it.
        if (by_escape) {
            // The event queue takes over a posted event and deletes it after delivery, so it has
            // to come from new and must not be deleted here.
            QCoreApplication::postEvent(&dialog, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
        } else {
            QMetaObject::invokeMethod(cancel, &QPushButton::click, Qt::QueuedConnection);
        }
        // Nothing has been delivered yet: the key or the click waits in the queue until
        // processEvents() below, and only then may the stop be requested.
        EXPECT_FALSE(stop_source.stop_requested());
        QCoreApplication::processEvents();
        dialog.show_progress(37);
        EXPECT_TRUE(stop_source.stop_requested());
        EXPECT_EQ(dialog.percentage_text(), "37%");
        // Stopping does not close it: the run ends first.
        EXPECT_TRUE(dialog.isVisible());
    }
}

}  // namespace
}  // namespace torvix

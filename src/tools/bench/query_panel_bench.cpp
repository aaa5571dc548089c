/*
 * Drives a shown query strip with synthetic key, mouse and paste calls and reports as JSON how
 * long each one takes. The query builders make long texts, the time_* functions load one into the
 * panel's entry and let queued events finish, then pass each step to Phases, which splits it into
 * change, events and paint. The idle measurement instead compares processor time before and after
 * a waiting event loop. All of it works on the one panel passed in, so time_query_panel saves the
 * entry's text first and puts it back last.
 */
#include "tools/bench/query_panel_bench.hpp"

#include <QApplication>
#include <QClipboard>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "client/view/gui/panels/query_entry.hpp"
#include "client/view/gui/panels/raw_query_panel.hpp"
#include "client/view/gui/panels/expansion_text.hpp"
#include "client/view/gui/util/paint_counter.hpp"
#include "tools/bench/bench_timing.hpp"

namespace torvix {

namespace {

double milliseconds(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// CLOCK_PROCESS_CPUTIME_ID adds up the time of all threads of the process and stands still while
// they sleep. A reading of 1 s and 500,000,000 ns gives 1500.0.
double process_cpu_milliseconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6;
}

// The 52 regular-expression conditions of a long hand-written query (about 1,450 characters).
std::string regex_conditions_query() {
    std::string query;
    // The letter and digit make each condition's pattern different: i = 0 gives a0, 25 gives z0,
    // 26 gives a1 and 51 gives z1.
    for (int i = 0; i < 52; ++i) {
        if (i > 0) query += " or ";
        query += "text matches '";
        query += static_cast<char>('a' + i % 26);
        query += static_cast<char>('0' + i / 26);
        query += "[bc]+d?'";
    }
    return query;
}

// An or_count of 400 gives 401 conditions and 400 * 14 + 10 = 5,610 characters. The last condition
// is exactly 10 characters long, so typing the last 10 keys types one whole condition.
std::string repeated_or_query(int or_count) {
    std::string query;
    for (int i = 0; i < or_count; ++i) query += "rating > 3 or ";
    return query + "rating > 3";
}

// With a depth of 30,000 this is 60,018 characters. The last 10 are closing parentheses, so the
// nesting stays unbalanced until the last typed key.
std::string nested_parentheses_query(int depth) {
    return std::string(static_cast<std::size_t>(depth), '(') + "title contains cat" +
           std::string(static_cast<std::size_t>(depth), ')');
}

std::string long_word_query(std::size_t length) {
    return "title contains " + std::string(length, 'x');
}

// One step's phases: the change itself (for a key, the check of the new text), the events it
// queued, and a paint of the whole strip.
struct Phases {
    std::vector<double> change;
    std::vector<double> events;
    std::vector<double> paint;

    // sendEvent and direct calls run synchronously, so their handlers count as change, while
    // whatever they post waits for processEvents and counts as events. The grab then renders the
    // whole widget at once, whether or not anything in it needed a repaint. One call adds one
    // entry to each vector, which json() relies on when it indexes all three together.
    void time(QWidget& painted, const std::function<void()>& step) {
        const auto start = Clock::now();
        step();
        const auto changed = Clock::now();
        QCoreApplication::processEvents();
        const auto settled = Clock::now();
        (void)painted.grab();
        const auto end = Clock::now();
        change.push_back(milliseconds(start, changed));
        events.push_back(milliseconds(changed, settled));
        paint.push_back(milliseconds(settled, end));
    }

    [[nodiscard]] OrderedJson json() const {
        std::vector<double> total;
        // The phases are added per step before the median is taken, because medians don't add up:
        // changes of 1, 2, 9 and paints of 9, 2, 1 have medians of 2 each, but totals of 10, 4, 10
        // with a median of 10.
        for (std::size_t i = 0; i < change.size(); ++i) total.push_back(change[i] + events[i] + paint[i]);
        return {{"medianMs", median_of(total)},
                {"maxMs", total.empty() ? 0.0 : *std::max_element(total.begin(), total.end())},
                {"phaseMedianMs",
                 {{"change", median_of(change)}, {"events", median_of(events)}, {"paint", median_of(paint)}}}};
    }
};

// The event goes straight to the widget, so it needs neither keyboard focus nor a trip through the
// window system. The text carries the character to insert; the key code only identifies the key.
void send_key(QWidget& target, int key, const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(&target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(&target, &release);
}

// The position is in the target's own coordinates. The release lists no button as still held,
// since the button state of a release event excludes the one let go.
void click(QWidget& target, QPoint position) {
    const QPointF local(position);
    const QPointF global(target.mapToGlobal(position));
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&target, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&target, &release);
}

// Types the last characters of the query, one key each, after putting the rest in at once.
OrderedJson time_typing(RawQueryPanel& panel, const std::string& query, int repetitions, int typed_count) {
    // typed_count must not exceed the length of the query, or the subtraction for the start would
    // wrap around.
    QueryEntry& entry = panel.entry();
    const std::string start = query.substr(0, query.size() - static_cast<std::size_t>(typed_count));
    const std::string typed = query.substr(start.size());
    Phases phases;
    for (int r = 0; r < repetitions; ++r) {
        entry.set_text(start);
        // Settles what set_text queued, so that it isn't charged to the first key.
        QCoreApplication::processEvents();
        for (const char c : typed) {
            const QChar character = QLatin1Char(c);
            // Qt's key codes for these characters equal the upper-case ASCII code, so 'r' is sent
            // as key 0x52 with the text "r".
            phases.time(panel, [&] { send_key(entry, character.toUpper().unicode(), QString(character)); });
        }
    }
    OrderedJson json = phases.json();
    json["queryBytes"] = query.size();
    json["keys"] = typed_count * repetitions;
    json["status"] = panel.status_text().toStdString();
    return json;
}

// Clicks into the entry at alternating places, so that every click moves the caret.
OrderedJson time_clicks(RawQueryPanel& panel, const std::string& query, int repetitions) {
    QueryEntry& entry = panel.entry();
    entry.set_text(query);
    QCoreApplication::processEvents();
    Phases phases;
    // A scroll area receives its mouse events on the viewport, so clicks are sent there and
    // measured in its coordinates.
    QWidget& viewport = *entry.viewport();
    for (int r = 0; r < repetitions; ++r) {
        const QPoint position(r % 2 == 0 ? viewport.width() / 4 : viewport.width() / 2, viewport.height() / 2);
        phases.time(panel, [&] { click(viewport, position); });
    }
    OrderedJson json = phases.json();
    json["queryBytes"] = query.size();
    return json;
}

// The processor time and paints of the strip while a long query sits in the focused entry.
OrderedJson time_idle(RawQueryPanel& panel, const std::string& query, int idle_ms) {
    QueryEntry& entry = panel.entry();
    entry.set_text(query);
    panel.window()->activateWindow();
    entry.setFocus();
    // Lets the paints caused by the new text and the focus change happen before the counter is
    // installed, so that only idle paints are counted.
    QCoreApplication::processEvents();
    PaintCounter counter;
    entry.viewport()->installEventFilter(&counter);
    panel.expansion().viewport()->installEventFilter(&counter);
    const double cpu_before = process_cpu_milliseconds();
    QEventLoop loop;
    // The timer fires inside loop.exec(), which sleeps between events; caret blinks and other
    // timers run there as they would in an idle window.
    QTimer::singleShot(idle_ms, &loop, &QEventLoop::quit);
    loop.exec();
    const double cpu_ms = process_cpu_milliseconds() - cpu_before;
    // The share is processor time over the requested wait: 50 ms in 2000 ms gives 0.025. Several
    // busy threads can push it above 1.
    return {{"queryBytes", query.size()},
            {"idleMs", idle_ms},
            {"cpuMs", cpu_ms},
            {"cpuShare", cpu_ms / idle_ms},
            {"paints", counter.paints}};
}

// A paste far over the limit: how long the refusal takes and what the strip says.
OrderedJson time_refused_paste(RawQueryPanel& panel, std::size_t bytes) {
    QueryEntry& entry = panel.entry();
    entry.set_text("title contains cat");
    QCoreApplication::processEvents();
    QApplication::clipboard()->setText(QString(static_cast<qsizetype>(bytes), QLatin1Char('y')));
    Phases phases;
    // There is a single sample, so the median and the maximum are the same figure.
    phases.time(panel, [&] { entry.paste(); });
    OrderedJson json = phases.json();
    json["pastedBytes"] = bytes;
    // The entry held 18 bytes before the paste, so any other figure here means that the paste
    // changed the text.
    json["entryBytes"] = entry.get_text().size();
    json["status"] = panel.status_text().toStdString();
    return json;
}

}  // namespace

OrderedJson time_query_panel(RawQueryPanel& panel, int repetitions) {
    const std::string saved = panel.entry().get_text();
    OrderedJson json;
    json["typeRegexConditions"] = time_typing(panel, regex_conditions_query(), repetitions, 20);
    json["typeAfter400Ors"] = time_typing(panel, repeated_or_query(400), repetitions, 10);
    json["typeAfter4000Ors"] = time_typing(panel, repeated_or_query(4000), repetitions, 10);
    json["typeInNestedParentheses"] = time_typing(panel, nested_parentheses_query(30'000), repetitions, 10);
    json["typeAfterLongWord"] = time_typing(panel, long_word_query(60'000), repetitions, 10);
    json["clickIn4000Ors"] = time_clicks(panel, repeated_or_query(4000), repetitions * 4);
    json["idleWith4000Ors"] = time_idle(panel, repeated_or_query(4000), 2000);
    json["refusedPaste"] = time_refused_paste(panel, 1'000'000);
    panel.entry().set_text(saved);
    QCoreApplication::processEvents();
    return json;
}

}  // namespace torvix

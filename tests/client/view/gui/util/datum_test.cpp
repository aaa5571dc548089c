/*
 * Tests the observable values behind the GUI: a plain Datum that only notifies, a ValueDatum that
 * stores a value, and a SuppressingDatum that wraps a shared ValueDatum and hides its own changes
 * from its own listeners. Each test registers listeners, changes a value and compares what was
 * called. Most listeners come from CallLog, which writes every call into one list, so a single
 * comparison checks who was called, in what order and with which values.
 */
#include "client/view/gui/util/datum.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/view/gui/util/suppressing_datum.hpp"
#include "client/view/gui/util/value_datum.hpp"

namespace torvix {
namespace {

// Records every call of the listeners it makes, as "name:args".
struct CallLog {
    // One list for all listeners, so calls to different ones stay in the order in which they
    // happened.
    std::vector<std::string> calls;

    // The listeners made here keep a pointer to this log, so it must outlive every datum that can
    // still call them. The tests declare the log first, which makes it the last to be destroyed.
    BasicListener basic(std::string name) {
        return make_basic_listener([this, name] { calls.push_back(name); });
    }
    NewValueListener<int> new_value(std::string name) {
        return make_new_value_listener<int>(
            [this, name](const int& value) { calls.push_back(name + ":" + std::to_string(value)); });
    }
    // Writes both values, for example "c:1->2" for a change from 1 to 2.
    ChangedValueListener<int> changed(std::string name) {
        return make_changed_value_listener<int>([this, name](const int& old_value, const int& new_value) {
            calls.push_back(name + ":" + std::to_string(old_value) + "->" + std::to_string(new_value));
        });
    }
};

using Calls = std::vector<std::string>;

TEST(Datum, NotifiesInOrderAndRemovesTheFirstRegistrationOnly) {
    CallLog log;
    Datum datum;
    const BasicListener a = log.basic("a");
    datum.add_listener(a);
    // The second argument asks for an immediate call, which is why "b" is in the log before
    // anything was notified.
    datum.add_listener(log.basic("b"), true);
    datum.add_listener(a);
    EXPECT_EQ(log.calls, (Calls{"b"}));
    datum.notify();
    EXPECT_EQ(log.calls, (Calls{"b", "a", "b", "a"}));
    log.calls.clear();
    // The registrations are a, b, a. Removing the first leaves b, a; removing the last would have
    // left a, b, and removing both only b.
    datum.remove_listener(a);
    datum.notify();
    EXPECT_EQ(log.calls, (Calls{"b", "a"}));
}

TEST(Datum, IdenticalFunctionsInDifferentHandlesAreDifferentListeners) {
    int calls = 0;
    const auto count = [&calls] { ++calls; };
    Datum datum;
    // A handle is what identifies a listener. Two handles around the same function are separate
    // registrations, so removing the first leaves the second to count one call.
    const BasicListener first = make_basic_listener(count);
    datum.add_listener(first);
    datum.add_listener(make_basic_listener(count));
    datum.remove_listener(first);
    datum.remove_listener(make_basic_listener(count));  // never registered: nothing happens
    datum.notify();
    EXPECT_EQ(calls, 1);
}

TEST(ValueDatum, SetCallsEveryKindInRegistrationOrderAfterStoring) {
    CallLog log;
    ValueDatum<int> datum(1);
    datum.add_changed_value_listener(log.changed("c"));
    // Reads the datum from inside the callback: seeing 2 shows that the value is stored before any
    // listener runs.
    datum.add_listener(make_basic_listener([&] { log.calls.push_back("b sees " + std::to_string(datum.get())); }));
    datum.add_new_value_listener(log.new_value("n"));
    datum.set(2);
    EXPECT_EQ(log.calls, (Calls{"c:1->2", "b sees 2", "n:2"}));
}

TEST(ValueDatum, SettingAnEqualValueCallsNoListener) {
    CallLog log;
    ValueDatum<int> datum(5);
    datum.add_listener(log.basic("b"));
    datum.add_new_value_listener(log.new_value("n"));
    datum.add_changed_value_listener(log.changed("c"));
    datum.set(5);
    EXPECT_TRUE(log.calls.empty());
}

TEST(ValueDatum, CallImmediatelyUsesTheCurrentValue) {
    CallLog log;
    ValueDatum<int> datum(7);
    datum.add_listener(log.basic("b"), true);
    datum.add_new_value_listener(log.new_value("n"), true);
    // There is no earlier value at this point, so the current one is passed as both old and new:
    // "c:7->7".
    datum.add_changed_value_listener(log.changed("c"), true);
    EXPECT_EQ(log.calls, (Calls{"b", "n:7", "c:7->7"}));
}

TEST(ValueDatum, RemoveTakesEveryRegistrationAndIgnoresStrangers) {
    CallLog log;
    ValueDatum<int> datum(0);
    const NewValueListener<int> n = log.new_value("n");
    datum.add_new_value_listener(n);
    datum.add_listener(log.basic("b"));
    datum.add_new_value_listener(n);
    // Unlike Datum, which drops one registration per call, this takes out both registrations of n,
    // and only b hears the change to 1.
    datum.remove_listener(n);
    datum.remove_listener(log.changed("stranger"));
    datum.set(1);
    EXPECT_EQ(log.calls, (Calls{"b"}));
}

TEST(ValueDatum, ListenerRemovedDuringANotificationStillHearsIt) {
    CallLog log;
    ValueDatum<int> datum(0);
    const BasicListener second = log.basic("second");
    // The first listener removes the second in the middle of a notification. During set(1) the
    // second is still called; from set(2) on it is gone, so the log reads first, second, first.
    datum.add_listener(make_basic_listener([&] {
        log.calls.push_back("first");
        datum.remove_listener(second);
    }));
    datum.add_listener(second);
    datum.set(1);
    datum.set(2);
    EXPECT_EQ(log.calls, (Calls{"first", "second", "first"}));
}

TEST(ValueDatum, ListenerSettingAgainLeavesLaterListenersTheirOwnChange) {
    CallLog log;
    ValueDatum<int> datum(0);
    // The nested set(2) runs to its end inside the outer set(1). The value goes 0, 1, 2: the later
    // listener first hears 1->2 from the inner call, then 0->1 from the outer one. The last call a
    // listener gets may therefore carry an outdated value, while get() gives 2.
    datum.add_new_value_listener(make_new_value_listener<int>([&](const int& value) {
        if (value == 1) datum.set(2);
    }));
    datum.add_changed_value_listener(log.changed("c"));
    datum.set(1);
    // The nested change is reported first, then the outer one with its own values.
    EXPECT_EQ(log.calls, (Calls{"c:1->2", "c:0->1"}));
    EXPECT_EQ(datum.get(), 2);
}

TEST(ValueDatum, TruthFollowsTheValue) {
    // The datum converts to bool as its value would be judged: an empty string is false here, and
    // so is a zero in the test of SuppressingDatum below.
    ValueDatum<std::string> datum("");
    EXPECT_FALSE(datum);
    datum.set("x");
    EXPECT_TRUE(datum);
}

TEST(SuppressingDatum, OwnChangesReachOthersButNotItself) {
    CallLog log;
    ValueDatum<int> shared(0);
    SuppressingDatum<int> panel(shared);
    SuppressingDatum<int> other_panel(shared);
    panel.add_changed_value_listener(log.changed("panel"));
    other_panel.add_changed_value_listener(log.changed("other"));
    shared.add_new_value_listener(log.new_value("shared"));

    // The change goes through to the shared datum, so everyone but the panel that made it is told.
    // A change made on the shared datum itself, as below, reaches both panels.
    panel.set(3);
    EXPECT_EQ(shared.get(), 3);
    EXPECT_EQ(panel.get(), 3);
    EXPECT_EQ(log.calls, (Calls{"other:0->3", "shared:3"}));

    log.calls.clear();
    shared.set(4);
    EXPECT_EQ(log.calls, (Calls{"panel:3->4", "other:3->4", "shared:4"}));
}

TEST(SuppressingDatum, ListensToTheProxyOnlyWhileItHasListeners) {
    CallLog log;
    ValueDatum<int> shared(0);
    SuppressingDatum<int> panel(shared);
    // A wrapper registers with the shared datum when it gets its first listener and leaves it with
    // the last, so one that nobody listens to costs the shared datum no call.
    EXPECT_FALSE(panel.is_listening_to_proxy());

    const BasicListener basic = log.basic("b");
    const NewValueListener<int> new_value = log.new_value("n");
    panel.add_listener(basic);
    panel.add_new_value_listener(new_value);
    EXPECT_TRUE(panel.is_listening_to_proxy());
    shared.set(1);
    EXPECT_EQ(log.calls, (Calls{"b", "n:1"}));

    // One of two listeners is gone, of a different kind from the one left; the connection has to
    // stay until none of either kind remains.
    panel.remove_listener(basic);
    EXPECT_TRUE(panel.is_listening_to_proxy());
    panel.remove_listener(new_value);
    EXPECT_FALSE(panel.is_listening_to_proxy());
    log.calls.clear();
    shared.set(2);
    EXPECT_TRUE(log.calls.empty());
}

TEST(SuppressingDatum, CallImmediatelyAndTruthReadTheProxy) {
    CallLog log;
    ValueDatum<int> shared(9);
    SuppressingDatum<int> panel(shared);
    panel.add_changed_value_listener(log.changed("c"), true);
    EXPECT_EQ(log.calls, (Calls{"c:9->9"}));
    EXPECT_TRUE(panel);
    // The panel keeps no copy of the value: changing the shared datum is enough to change what the
    // panel converts to.
    shared.set(0);
    EXPECT_FALSE(panel);
}

TEST(SuppressingDatum, LetsGoOfTheProxyWhenDestroyed) {
    CallLog log;
    ValueDatum<int> shared(0);
    {
        // The inner scope destroys the panel while its listener is still registered. If the shared
        // datum kept the connection, the set() below would call into a destroyed object.
        SuppressingDatum<int> panel(shared);
        panel.add_listener(log.basic("gone"));
    }
    shared.add_listener(log.basic("shared"));
    shared.set(1);
    EXPECT_EQ(log.calls, (Calls{"shared"}));
}

TEST(SuppressingDatum, FlagIsLoweredWhenTheProxyListenerThrows) {
    CallLog log;
    ValueDatum<int> shared(0);
    SuppressingDatum<int> panel(shared);
    panel.add_listener(log.basic("panel"));
    shared.add_new_value_listener(make_new_value_listener<int>([](const int& value) {
        if (value == 1) throw std::runtime_error("listener failed");
    }));
    // The panel suppresses its own listener while it sets the value, and here that set() is left
    // by an exception. Suppression must end all the same: set(2) is then heard once. An empty log
    // would mean that it stayed on, and two entries that it had not worked for set(1).
    EXPECT_THROW(panel.set(1), std::runtime_error);
    shared.set(2);
    EXPECT_EQ(log.calls, (Calls{"panel"}));
}

}  // namespace
}  // namespace torvix

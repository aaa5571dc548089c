/*
 * Takes a list of past queries through its recall steps: going back hands in the text being edited
 * and gets an older query, going forward returns towards that text. Both give nothing when there
 * is no further step, so a caller can leave its entry as it is.
 */
#include "client/view/gui/panels/query_history.hpp"

#include <gtest/gtest.h>

namespace torvix {
namespace {

TEST(QueryHistory, NothingToRecallBeforeTheFirstRun) {
    QueryHistory history;
    EXPECT_FALSE(history.previous("draft"));
    EXPECT_FALSE(history.next());
}

TEST(QueryHistory, UpGoesBackToTheOldestDownReturnsToTheDraft) {
    QueryHistory history;
    history.add("a");
    history.add("b");
    history.add("b");  // run twice, kept once
    history.add("c");
    EXPECT_EQ(history.list_of_queries(), (std::vector<std::string>{"a", "b", "c"}));

    EXPECT_EQ(history.previous("typing"), "c");
    EXPECT_EQ(history.previous("c"), "b");
    EXPECT_EQ(history.previous("b"), "a");
    EXPECT_FALSE(history.previous("a"));  // stays at the oldest
    EXPECT_EQ(history.next(), "b");
    EXPECT_EQ(history.next(), "c");
    EXPECT_EQ(history.next(), "typing");
    EXPECT_FALSE(history.next());
}

TEST(QueryHistory, RunningEndsTheRecall) {
    QueryHistory history;
    history.add("a");
    history.add("b");
    EXPECT_EQ(history.previous(""), "b");
    EXPECT_EQ(history.previous("b"), "a");
    history.add("a");
    EXPECT_FALSE(history.next());
    // The recall starts again from the newest query; going on from the oldest would give nothing
    // here.
    EXPECT_EQ(history.previous("new"), "a");
    EXPECT_EQ(history.previous("a"), "b");
}

}  // namespace
}  // namespace torvix

/*
 * Checks a holder for a single value: reading, replacing, and its conversion to bool, which
 * depends on the type held.
 */
#include "common/util/ref.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace torvix {
namespace {

TEST(SimpleRef, GetsAndSets) {
    SimpleRef<std::string> ref("a");
    EXPECT_EQ(ref.get(), "a");
    ref.set("b");
    EXPECT_EQ(ref.get(), "b");
}

// An optional is looked into, so one that holds 0 is false. A unique_ptr is not: pointing to a 0
// still counts as present. A vector is judged by its size, so {0} is true.
TEST(SimpleRef, TruthMeansPresentAndNeitherZeroNorEmpty) {
    EXPECT_FALSE(SimpleRef<int>(0));
    EXPECT_TRUE(SimpleRef<int>(-3));
    EXPECT_FALSE(SimpleRef<double>(0.0));
    EXPECT_TRUE(SimpleRef<double>(0.5));
    EXPECT_FALSE(SimpleRef<bool>(false));
    EXPECT_TRUE(SimpleRef<bool>(true));
    EXPECT_FALSE(SimpleRef<std::string>(""));
    EXPECT_TRUE(SimpleRef<std::string>("x"));
    EXPECT_FALSE(SimpleRef<std::vector<int>>(std::vector<int>{}));
    EXPECT_TRUE(SimpleRef<std::vector<int>>(std::vector<int>{0}));
    EXPECT_FALSE(SimpleRef<std::optional<int>>(std::nullopt));
    EXPECT_FALSE(SimpleRef<std::optional<int>>(0));
    EXPECT_TRUE(SimpleRef<std::optional<int>>(4));
    EXPECT_FALSE(SimpleRef<std::unique_ptr<int>>());
    EXPECT_TRUE(SimpleRef<std::unique_ptr<int>>(std::make_unique<int>(0)));
}

}  // namespace
}  // namespace torvix

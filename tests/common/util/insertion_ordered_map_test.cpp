/*
 * Checks that a map which remembers insertion order gives the same answers whatever its size. Each
 * round fills a map through three ways of adding, overwrites one value, erases the first key and
 * appends a new one, while a plain vector of keys tracks the expected order.
 */
#include "common/util/insertion_ordered_map.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace torvix {
namespace {

// Collects the keys in iteration order, so one comparison covers order, count and duplicates.
std::vector<std::string> keys_of(const InsertionOrderedMap<std::string, int>& map) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : map) keys.push_back(key);
    return keys;
}

// Small maps are searched entry by entry and large ones through their index: every way of
// adding and removing must give the same answers on both sides of the switch.
TEST(InsertionOrderedMap, LookupsAgreeBeforeAndAfterTheMapIsIndexed) {
    for (const int count : {5, 31, 32, 33, 100}) {
        SCOPED_TRACE(count);
        InsertionOrderedMap<std::string, int> map;
        std::vector<std::string> expected;
        for (int i = 0; i < count; ++i) {
            const std::string key = "k" + std::to_string(i);
            // The three ways take turns: k0 is appended, k1 is set, k2 goes through operator[], k3
            // is appended again.
            if (i % 3 == 0) {
                map.append_new(key, i);
            } else if (i % 3 == 1) {
                map.set(key, i);
            } else {
                map[key] = i;
            }
            expected.push_back(key);
        }
        map.set("k1", 1000);
        EXPECT_EQ(keys_of(map), expected) << "an existing key keeps its place";
        for (int i = 0; i < count; ++i) {
            const int* value = map.try_get("k" + std::to_string(i));
            ASSERT_NE(value, nullptr) << i;
            EXPECT_EQ(*value, i == 1 ? 1000 : i);
        }
        EXPECT_FALSE(map.contains(std::string("missing")));

        // Erasing the first entry moves all others down by one: with 5 entries k4 goes from
        // position 4 to 3, and "late" then takes position 4. Stored positions that were not
        // adjusted would find the wrong entry.
        ASSERT_TRUE(map.erase(std::string("k0")));
        EXPECT_FALSE(map.erase(std::string("k0")));
        expected.erase(expected.begin());
        map.append_new("late", -1);
        expected.push_back("late");
        EXPECT_EQ(keys_of(map), expected);
        ASSERT_NE(map.try_get(std::string("late")), nullptr);
        EXPECT_EQ(*map.try_get(std::string("late")), -1);
        ASSERT_NE(map.try_get("k" + std::to_string(count - 1)), nullptr);
        EXPECT_EQ(*map.try_get("k" + std::to_string(count - 1)), count - 1) << "positions after an erase";
    }
}

}  // namespace
}  // namespace torvix

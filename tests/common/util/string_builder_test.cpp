/*
 * Checks that text put together from many small pieces comes out whole and in order, whatever
 * number of pieces went in, and that a cleared builder can be used again.
 */
#include "common/util/string_builder.hpp"

#include <gtest/gtest.h>

#include <string>

namespace torvix {
namespace {

// Builds the same text by plain appending; the commas keep numbers such as 1, 2 and 12 apart.
std::string expected_text(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += std::to_string(i) + ",";
    return text;
}

class StringBuilderWrites : public ::testing::TestWithParam<int> {};

// Counts around the point where small chunks are joined into a large one.
TEST_P(StringBuilderWrites, KeepsEveryPieceInOrder) {
    StringBuilder builder;
    for (int i = 0; i < GetParam(); ++i) builder.put(std::to_string(i) + ",");
    EXPECT_EQ(builder.get_text(), expected_text(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(AroundChunkLimit, StringBuilderWrites, ::testing::Values(0, 1, 99, 100, 101, 200, 201, 250, 20'000));

TEST(StringBuilder, ClearEmptiesLargeAndSmallChunks) {
    StringBuilder builder;
    for (int i = 0; i < 150; ++i) builder.put("x");
    builder.clear();
    EXPECT_EQ(builder.get_text(), "");
    builder.put("after");
    EXPECT_EQ(builder.get_text(), "after");
}

TEST(StringBuilder, EmptyPiecesAreHarmless) {
    StringBuilder builder;
    // Of the 120 pieces the 60 at even positions are empty, which leaves 60 letters.
    for (int i = 0; i < 120; ++i) builder.put(i % 2 == 0 ? "" : "a");
    EXPECT_EQ(builder.get_text(), std::string(60, 'a'));
}

}  // namespace
}  // namespace torvix

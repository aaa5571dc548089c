/*
 * Checks how the hits of two operands are merged and how And, Or and Not use that on the result
 * stack. Merging joins records of the same property, tag or page into one, keeps duplicate spans
 * and puts items first, then lists, then pages. The operator tests push prepared results, run one
 * operator node and look at the single result it leaves, including the error when operands are
 * missing.
 */
#include "client/query/field_match_merge.hpp"

#include <gtest/gtest.h>

#include "client/query/boolean_queries.hpp"
#include "client/query/postfix_error.hpp"
#include "query_test_catalogue.hpp"

namespace torvix {
namespace {

using Spans = std::vector<Indices>;

// Makes a new record on each call, so no two operands in a test share one.
FieldMatchPtr item(TeaseProperty property, Spans spans) {
    return std::make_shared<FieldItemMatch>(property, std::move(spans));
}
FieldMatchPtr tag(int index, Spans spans) {
    return std::make_shared<FieldListMatch>(TeaseProperty::LIST_OF_TAGS, index, std::move(spans));
}

class MergeTest : public testing::Test {
protected:
    // The tease is built from finished fields, so the pages are added inside the lambda before it
    // is constructed.
    MergeTest() : tease_([] {
        auto fields = query_test::tease_fields(1);
        fields.list_of_pages = query_test::pages({"zero", "one", "two"});
        return fields;
    }()) {}

    // The record refers to a page of tease_, which therefore has to outlive it. The index is
    // passed separately and must belong to that same page.
    FieldMatchPtr page(int index, Spans spans) {
        return std::make_shared<FieldPageListMatch>(tease_.list_of_pages()[static_cast<std::size_t>(index)], index,
                                                    std::move(spans));
    }

    Tease tease_;
};

// The title comes first because it appears first, and the right operand's title span joins it
// there. The equal spans {0, 1} are not reduced to one, so the total is 2 + 1 = 3.
TEST_F(MergeTest, ItemMatchesJoinPerPropertyInOrderOfFirstAppearanceAndKeepDuplicates) {
    const auto merged = merge_field_matches({item(TeaseProperty::TITLE, {{0, 1}}), item(TeaseProperty::SUMMARY, {{2, 3}})},
                                            {item(TeaseProperty::TITLE, {{0, 1}})});
    ASSERT_EQ(merged.size(), 2U);
    const auto& title = static_cast<const FieldItemMatch&>(*merged[0]);
    EXPECT_EQ(title.tease_property(), TeaseProperty::TITLE);
    EXPECT_EQ(title.list_of_indices(), (Spans{{0, 1}, {0, 1}}));
    EXPECT_EQ(static_cast<const FieldItemMatch&>(*merged[1]).tease_property(), TeaseProperty::SUMMARY);
    EXPECT_EQ(count_spans(merged), 3);
}

// Blocks are sorted by index whatever their order in the operands: 2, 0 and 2, 1 become 0, 1, 2.
// Within block 2 the left operand's span precedes the right one's.
TEST_F(MergeTest, ListMatchesFoldByBlockInAscendingOrder) {
    const auto merged = merge_field_matches({tag(2, {{0, 1}}), tag(0, {{1, 2}})}, {tag(2, {{3, 4}}), tag(1, {{0, 3}})});
    ASSERT_EQ(merged.size(), 3U);
    std::vector<int> blocks;
    for (const auto& m : merged) blocks.push_back(static_cast<const FieldListMatch&>(*m).index_of_block());
    EXPECT_EQ(blocks, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(merged[2]->list_of_indices(), (Spans{{0, 1}, {3, 4}}));
}

// The kind decides the order before the index does. Pages lead the left operand here and still end
// up last, sorted by page, with the duplicate span on page 1 kept.
TEST_F(MergeTest, PageMatchesFoldByPageAfterItemsAndLists) {
    const auto merged = merge_field_matches({page(1, {{5, 6}}), page(0, {{0, 1}})},
                                            {item(TeaseProperty::TITLE, {{0, 2}}), page(1, {{5, 6}}), tag(0, {{0, 1}})});
    ASSERT_EQ(merged.size(), 4U);
    EXPECT_EQ(merged[0]->kind(), FieldMatchKind::ITEM);
    EXPECT_EQ(merged[1]->kind(), FieldMatchKind::LIST);
    const auto& first_page = static_cast<const FieldPageListMatch&>(*merged[2]);
    const auto& second_page = static_cast<const FieldPageListMatch&>(*merged[3]);
    EXPECT_EQ(first_page.index_of_page(), 0);
    EXPECT_EQ(&first_page.page(), &tease_.list_of_pages()[0]);
    EXPECT_EQ(second_page.index_of_page(), 1);
    EXPECT_EQ(second_page.list_of_indices(), (Spans{{5, 6}, {5, 6}}));
}

// Pushes a fixed result, standing in for a condition.
class FixedResult final : public IQuery {
public:
    // No value stands for a false result; a list, even an empty one, stands for a true one.
    explicit FixedResult(std::optional<ListOfFieldMatches> matches) : matches_(std::move(matches)) {}
    void perform_query(MatchResultStack& stack, const Tease&) const override {
        if (!matches_) {
            stack.push(std::make_unique<FalseMatchResult>());
            return;
        }
        // Fresh records on every evaluation, as conditions make them.
        ListOfFieldMatches copy;
        // Rebuilds each record as an item, so it can be used with item matches only.
        for (const auto& m : *matches_) copy.push_back(item(static_cast<const FieldItemMatch&>(*m).tease_property(), m->list_of_indices()));
        stack.push(std::make_unique<TrueMatchResult>(std::move(copy)));
    }

private:
    std::optional<ListOfFieldMatches> matches_;
};

struct OperatorCase {
    std::string name;
    std::vector<bool> operands;  // truth of each operand, left first
    std::string op;
    bool expected_truth;
    // The number of spans in the combined result; 0 whenever the result is false, and also for a
    // successful "not".
    int expected_count;
};

class BooleanOperatorTest : public MergeTest, public testing::WithParamInterface<OperatorCase> {};

// Operands are pushed left first, as a postfix chain would leave them, so the operator finds the
// right one on top.
TEST_P(BooleanOperatorTest, CombinesOperandsFromTheStack) {
    const auto& c = GetParam();
    MatchResultStack stack;
    int span = 0;
    for (const bool truth : c.operands) {
        // The left operand has one span, the right one two, so the counts tell them apart.
        ListOfFieldMatches matches{item(TeaseProperty::TITLE, Spans(static_cast<std::size_t>(++span), Indices{0, 1}))};
        // The explicit optional is needed because a list and nullopt have no common type for the
        // conditional expression.
        FixedResult(truth ? std::optional(matches) : std::nullopt).perform_query(stack, tease_);
    }
    std::unique_ptr<IQuery> node;
    if (c.op == "and") node = std::make_unique<And>();
    if (c.op == "or") node = std::make_unique<Or>();
    if (c.op == "not") node = std::make_unique<Not>();
    node->perform_query(stack, tease_);
    // An operator has to consume all its operands and leave exactly one result.
    ASSERT_EQ(stack.size(), 1U);
    const auto result = stack.pop();
    EXPECT_EQ(result->is_match(), c.expected_truth);
    EXPECT_EQ(result->get_match_count(), c.expected_count);
}

// With 1 span on the left and 2 on the right, a count of 3 means both were merged, 1 only the left
// and 2 only the right. "AndLeftOnly" gives 0, so the hits of the true side are dropped when the
// other one fails.
INSTANTIATE_TEST_SUITE_P(
    Cases, BooleanOperatorTest,
    testing::Values(OperatorCase{"AndBoth", {true, true}, "and", true, 3},
                    OperatorCase{"AndLeftOnly", {true, false}, "and", false, 0},
                    OperatorCase{"AndNeither", {false, false}, "and", false, 0},
                    OperatorCase{"OrBoth", {true, true}, "or", true, 3},
                    OperatorCase{"OrLeftOnly", {true, false}, "or", true, 1},
                    OperatorCase{"OrRightOnly", {false, true}, "or", true, 2},
                    OperatorCase{"OrNeither", {false, false}, "or", false, 0},
                    OperatorCase{"NotTrue", {true}, "not", false, 0},
                    OperatorCase{"NotFalse", {false}, "not", true, 0}),
    [](const testing::TestParamInfo<OperatorCase>& info) { return info.param.name; });

// Each operator gets one operand fewer than it needs and has to report that with a PostfixError
// naming itself.
TEST_F(MergeTest, OperatorsWithTooFewOperandsFail) {
    const struct {
        std::shared_ptr<IQuery> node;
        int operands;
        std::string message;
    } cases[] = {
        {std::make_shared<And>(), 1, "Bad expression: AND requires at least two match results on the stack"},
        {std::make_shared<Or>(), 1, "Bad expression: OR requires at least two match results on the stack"},
        {std::make_shared<Not>(), 0, "Bad expression: NOT requires at least one match result on the stack"},
    };
    for (const auto& c : cases) {
        MatchResultStack stack;
        // False results suffice, since only the number of entries on the stack matters here.
        for (int i = 0; i < c.operands; ++i) stack.push(std::make_unique<FalseMatchResult>());
        try {
            c.node->perform_query(stack, tease_);
            ADD_FAILURE() << "expected " << c.message;
        } catch (const PostfixError& error) {
            EXPECT_EQ(error.message(), c.message);
        }
    }
}

}  // namespace
}  // namespace torvix

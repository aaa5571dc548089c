/*
 * Runs textual queries against a catalogue of three teases and checks which are selected, how many
 * hits each has and which spans are recorded. A query is tokenized, converted to a postfix chain
 * and executed; each condition puts a result on a stack and the operators combine these. Later
 * tests bypass the executor and drive the chain's nodes directly, to show that evaluation without
 * a cache and the quick truth tests agree with the full run. The last test covers queries that
 * already fail over their arguments.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "client/query/infix_query_parser.hpp"
#include "client/query/postfix_query_executor.hpp"
#include "common/parser/argument_error.hpp"
#include "query_test_catalogue.hpp"
#include "query_test_variables.hpp"

namespace torvix {
namespace {

using namespace std::chrono;
using Spans = std::vector<Indices>;

// The expected ids, counts and spans in this file are derived from these values, so changing a
// letter in a title, tag or page can shift several of them.
std::vector<Tease> small_catalogue() {
    std::vector<Tease> teases;
    auto first = query_test::tease_fields(1);
    first.author = std::make_shared<const Author>(10, "Alice", false);
    first.title = "The Cat";
    first.summary = "A cat story";
    // The letter s occurs once in the first tag, three times in the second, not at all in the
    // third and once in the last. That gives the 5 hits expected for "tag contains s" and a gap at
    // index 2 in the recorded blocks.
    first.list_of_tags = {"slave", "sissy", "totm", "Cats"};
    first.rating = 4.5;
    first.date = year{2014} / March / 5;
    // The word stands at the start of the text on the first page and at the start of a second line
    // on the next, where it begins at position 7 after "Middle" and the line feed. The third page
    // holds only a part of it and must not match.
    first.list_of_pages = query_test::pages({"Chapter one\nThe start", "Middle\nchapter two", "no chap"});
    teases.emplace_back(std::move(first));

    auto second = query_test::tease_fields(2);
    // The gone flag is set here as well as for the third author, yet authorStatus is expected to
    // be unknown here and gone only there, so unknown takes precedence.
    second.author = std::make_shared<const Author>(20, "", true);
    second.title = "Dog days";
    second.list_of_tags = {"dog", "totm-nominee"};
    second.rating = 3.0;
    second.tease_type = TeaseType::NYX;
    second.date = year{2015} / June / 1;
    second.is_deleted = true;
    second.list_of_pages = query_test::pages({"CHAPTER x"});
    teases.emplace_back(std::move(second));

    auto third = query_test::tease_fields(3);
    third.author = std::make_shared<const Author>(30, "Bob", true);
    third.rating = 5.0;
    third.tease_type = TeaseType::EOS;
    // The last day before 2014, so "date < 2014" has to select it and "date >= 2014-03" must not.
    third.date = year{2013} / December / 31;
    teases.emplace_back(std::move(third));
    return teases;
}

class ComparatorTest : public testing::Test {
protected:
    // Takes a query through all stages. The matches can refer to pages inside teases_, so the run
    // uses the fixture's member, which outlives the result, and not a local catalogue.
    PostfixQueryResult run(const std::string& query, unsigned threads = 1) const {
        ArgTokenStream stream(query, variables_);
        // Set before the conversion reads the stream, so that queries can group conditions with
        // parentheses.
        stream.set_keep_delimiters("()");
        const PostfixQuery postfix = InfixQueryParser().convert_to_postfix(stream);
        return PostfixQueryExecutor(nullptr, threads).execute(teases_, postfix.query_chain, 1000);
    }

    const query_test::QueryTestVariables variables_;
    const std::vector<Tease> teases_ = small_catalogue();
};

struct SelectionCase {
    std::string query;
    // In catalogue order, since the comparison is by position.
    std::vector<std::int64_t> ids;
    // Parallel to ids: the hits of the tease at the same position. A tease can be selected with 0
    // hits.
    std::vector<int> counts;
};

class ComparatorSelectionTest : public ComparatorTest, public testing::WithParamInterface<SelectionCase> {};

TEST_P(ComparatorSelectionTest, SelectsTheTeasesWithTheirMatchCounts) {
    // Splitting the work over two threads must change neither the selection nor its order.
    for (const unsigned threads : {1U, 2U}) {
        const auto result = run(GetParam().query, threads);
        std::vector<std::int64_t> ids;
        std::vector<int> counts;
        for (const auto& match : result.list_of_tease_matches) {
            ids.push_back(match.tease().tease_id());
            counts.push_back(match.get_match_count());
        }
        EXPECT_EQ(ids, GetParam().ids);
        EXPECT_EQ(counts, GetParam().counts);
    }
}

// Text comparisons ignore case, so CATS finds "Cats". A search for '' is true but records no hit,
// and for tags and pages it needs at least one of them to be present. "or" with the same condition
// twice counts its hits twice, "and" adds up both sides (1 + 1 = 2), and "not" selects with 0
// hits. A partial date stands for a period: "date = 2014" includes 5 March 2014, whereas "date >
// 2014-3-5" excludes that very day.
INSTANTIATE_TEST_SUITE_P(
    Queries, ComparatorSelectionTest,
    testing::Values(SelectionCase{"title is 'THE CAT'", {1}, {1}}, SelectionCase{"title is ''", {3}, {1}},
                    SelectionCase{"title contains a", {1, 2}, {1, 1}}, SelectionCase{"title matches '^d'", {2}, {1}},
                    SelectionCase{"summary contains CAT", {1}, {1}}, SelectionCase{"author is alice", {1}, {1}},
                    SelectionCase{"author contains o", {3}, {1}}, SelectionCase{"author matches '^$'", {2}, {1}},
                    SelectionCase{"tag contains s", {1}, {5}}, SelectionCase{"tag is CATS", {1}, {1}},
                    SelectionCase{"tag matches '^s'", {1}, {2}}, SelectionCase{"text contains chapter", {1, 2}, {2, 1}},
                    SelectionCase{"text matches '^chapter'", {1, 2}, {2, 1}},
                    SelectionCase{"text matches 'nothing here'", {}, {}},
                    SelectionCase{"rating >= 4.5", {1, 3}, {1, 1}}, SelectionCase{"rating = 3", {2}, {1}},
                    SelectionCase{"rating < 4.5", {2}, {1}}, SelectionCase{"rating > 4.5", {3}, {1}},
                    SelectionCase{"rating <= 3", {2}, {1}}, SelectionCase{"teaseId = 2", {2}, {1}},
                    SelectionCase{"teaseId > 1", {2, 3}, {1, 1}}, SelectionCase{"authorId >= 20", {2, 3}, {1, 1}},
                    SelectionCase{"authorId <= 10", {1}, {1}}, SelectionCase{"date = 2014", {1}, {1}},
                    SelectionCase{"date < 2014", {3}, {1}}, SelectionCase{"date >= 2014-03", {1, 2}, {1, 1}},
                    SelectionCase{"date <= 2014-03-05", {1, 3}, {1, 1}}, SelectionCase{"date > 2014-3-5", {2}, {1}},
                    SelectionCase{"type is nyx", {2}, {1}}, SelectionCase{"type is reg", {1}, {1}},
                    SelectionCase{"totm is either", {1, 2}, {1, 1}}, SelectionCase{"totm is winner", {1}, {1}},
                    SelectionCase{"totm is nominee", {2}, {1}}, SelectionCase{"status is deleted", {2}, {1}},
                    SelectionCase{"status is active", {1, 3}, {1, 1}},
                    SelectionCase{"authorStatus is active", {1}, {1}},
                    SelectionCase{"authorStatus is unknown", {2}, {1}}, SelectionCase{"authorStatus is gone", {3}, {1}},
                    SelectionCase{"title contains ''", {1, 2, 3}, {0, 0, 0}},
                    SelectionCase{"tag contains ''", {1, 2}, {0, 0}}, SelectionCase{"text contains ''", {1, 2}, {0, 0}},
                    SelectionCase{"title contains a or title contains a", {1, 2}, {2, 2}},
                    SelectionCase{"not title contains cat", {2, 3}, {0, 0}},
                    SelectionCase{"title contains cat and tag is cats", {1}, {2}}),
    [](const testing::TestParamInfo<SelectionCase>& info) { return "Case" + std::to_string(info.index); });

// Returns a reference into the result, so the caller has to keep the result in a variable. If the
// query selected nothing, at() throws and the test fails there.
const IFieldMatch& only_match(const PostfixQueryResult& result, std::size_t tease_position = 0) {
    return *result.list_of_tease_matches.at(tease_position).list_of_field_matches().at(0);
}

TEST_F(ComparatorTest, TextIsRecordsTheWholeValue) {
    const auto result = run("title is 'THE CAT'");
    // A static_cast is not checked at run time, so it has to fit the kind of record the condition
    // makes: an item for a single field, a list match for tags, a page match for text.
    const auto& match = static_cast<const FieldItemMatch&>(only_match(result));
    EXPECT_EQ(match.tease_property(), TeaseProperty::TITLE);
    // Spans exclude their end, so {0, 7} covers all seven characters of "The Cat".
    EXPECT_EQ(match.list_of_indices(), (Spans{{0, 7}}));
}

TEST_F(ComparatorTest, TagContainsRecordsEveryOccurrencePerTag) {
    const auto result = run("tag contains s");
    const auto& matches = result.list_of_tease_matches.at(0).list_of_field_matches();
    // Stops the test before the loop would index past the end of a shorter list.
    ASSERT_EQ(matches.size(), 3U);
    // Pairs of tag index and spans. Index 2 is absent, as a tag without a hit gets no record.
    const std::vector<std::pair<int, Spans>> expected{{0, {{0, 1}}}, {1, {{0, 1}, {2, 3}, {3, 4}}}, {3, {{3, 4}}}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const auto& match = static_cast<const FieldListMatch&>(*matches[i]);
        EXPECT_EQ(match.tease_property(), TeaseProperty::LIST_OF_TAGS);
        EXPECT_EQ(match.index_of_block(), expected[i].first);
        EXPECT_EQ(match.list_of_indices(), expected[i].second);
    }
}

// The caret has to match after a line feed too, not just at the start of a page: the hit on the
// second page begins at 7.
TEST_F(ComparatorTest, TextMatchesFindsLineStartsOnEveryPageInAnyCase) {
    const auto result = run("text matches '^chapter'");
    const auto& matches = result.list_of_tease_matches.at(0).list_of_field_matches();
    ASSERT_EQ(matches.size(), 2U);
    const auto& first = static_cast<const FieldPageListMatch&>(*matches[0]);
    const auto& second = static_cast<const FieldPageListMatch&>(*matches[1]);
    // Comparing addresses shows that the record refers to the page in the catalogue and not to a
    // copy.
    EXPECT_EQ(&first.page(), &teases_[0].list_of_pages()[0]);
    EXPECT_EQ(first.list_of_indices(), (Spans{{0, 7}}));
    EXPECT_EQ(second.index_of_page(), 1);
    EXPECT_EQ(second.list_of_indices(), (Spans{{7, 14}}));
}

// Conditions on such fields have no text position to point at. They record one marker span
// instead, which is why their match count in the selection table is 1.
TEST_F(ComparatorTest, WholeFieldConditionsRecordTheirPropertyWithTheMarker) {
    const struct {
        std::string query;
        TeaseProperty property;
    } cases[] = {
        {"status is deleted", TeaseProperty::IS_DELETED}, {"totm is either", TeaseProperty::TOTM_STATUS},
        {"rating >= 1", TeaseProperty::RATING},           {"date = 2015", TeaseProperty::DATE},
        {"type is nyx", TeaseProperty::TEASE_TYPE},       {"authorStatus is unknown", TeaseProperty::AUTHOR_STATUS},
        {"teaseId = 2", TeaseProperty::TEASE_ID},         {"authorId = 20", TeaseProperty::AUTHOR_ID},
    };
    for (const auto& c : cases) {
        const auto result = run(c.query);
        // Has to hold before only_match() reads the first tease; the query is printed to tell the
        // cases apart.
        ASSERT_FALSE(result.list_of_tease_matches.empty()) << c.query;
        const auto& match = static_cast<const FieldItemMatch&>(only_match(result));
        EXPECT_EQ(match.tease_property(), c.property) << c.query;
        EXPECT_EQ(match.list_of_indices(), Spans{Indices::whole_match()}) << c.query;
    }
}

// Both conditions hit the first page, "Chapter" at 0 to 7 and "one" at 8 to 11, and their spans
// end up in one record. The second page is hit by the first condition alone, and the third by
// neither.
TEST_F(ComparatorTest, MergedPagesFoldByPage) {
    const auto result = run("text contains chapter or text matches 'one'");
    const auto& matches = result.list_of_tease_matches.at(0).list_of_field_matches();
    ASSERT_EQ(matches.size(), 2U);
    EXPECT_EQ(matches[0]->list_of_indices(), (Spans{{0, 7}, {8, 11}}));
    EXPECT_EQ(static_cast<const FieldPageListMatch&>(*matches[1]).index_of_page(), 1);
}

// Here the first node is evaluated by hand on a default-constructed stack. Each query consists of
// a single condition, so that node is the whole chain and its hit counts must equal those of the
// executor.
TEST_F(ComparatorTest, ConditionsOnAStackWithoutACacheMatchTheCachedRun) {
    for (const std::string query : {"text contains chapter", "title contains A", "tag is cats", "author is ALICE"}) {
        ArgTokenStream stream(query, variables_);
        const PostfixQuery postfix = InfixQueryParser().convert_to_postfix(stream);
        const auto result = PostfixQueryExecutor(nullptr, 1).execute(teases_, postfix.query_chain, 1000);
        std::vector<int> cached_counts;
        for (const auto& match : result.list_of_tease_matches) cached_counts.push_back(match.get_match_count());
        std::vector<int> counts;
        for (const auto& tease : teases_) {
            // A new stack per tease, so that exactly one result is left to pop.
            MatchResultStack stack;
            postfix.query_chain.at(0)->perform_query(stack, tease);
            ASSERT_EQ(stack.size(), 1U);
            const auto stack_result = stack.pop();
            // The executor lists only the teases that match, so the others have to be skipped to
            // keep both count lists comparable.
            if (stack_result->is_match()) counts.push_back(stack_result->get_match_count());
        }
        EXPECT_EQ(counts, cached_counts) << query;
        // Two empty lists would compare equal and prove nothing.
        EXPECT_FALSE(counts.empty()) << query;
    }
}

// Chains without page conditions are tested tease by tease before any match record is made: the
// bare truth of every such chain must be that of its full evaluation.
TEST_F(ComparatorTest, QuickTestsTellTheTruthOfTheFullEvaluation) {
    // Covers both outcomes, matches without any characters such as 'x*', and nested operators in
    // parentheses. A "text" condition would not fit in, as every node has to offer a test.
    for (const std::string query :
         {"title is 'THE CAT'", "title is ''", "title contains a", "title contains ''", "title matches '^d'",
          "title matches 'x*'", "summary contains CAT", "author is alice", "author contains o", "author matches '^$'",
          "tag contains s", "tag contains ''", "tag is CATS", "tag matches '^s'", "tag matches 'q'", "rating >= 4.5",
          "teaseId = 2", "authorId <= 10", "date > 2014-3-5", "type is nyx", "totm is either", "status is deleted",
          "authorStatus is gone", "not title contains cat", "title contains a or tag is dog",
          "(title contains cat or tag is dog) and not (rating < 4 or author contains b)"}) {
        ArgTokenStream stream(query, variables_);
        stream.set_keep_delimiters("()");
        const PostfixQuery postfix = InfixQueryParser().convert_to_postfix(stream);
        std::vector<bool> truths;
        std::vector<bool> full_truths;
        for (const auto& tease : teases_) {
            // Declared before the two stacks that are built on it, so it is destroyed after them.
            QueryResources resources;
            TruthStack truth_stack(resources);
            MatchResultStack result_stack(resources);
            // Both stacks advance node by node in chain order, since an operator finds its
            // operands there only after the nodes before it have run.
            for (const auto& node : postfix.query_chain) {
                ASSERT_TRUE(node->has_test()) << query;
                node->perform_test(truth_stack, tease);
                node->perform_query(result_stack, tease);
            }
            // Checked before top() is read: the stack has to have an answer before that answer can
            // be compared.
            ASSERT_TRUE(truth_stack.tells()) << query;
            truths.push_back(truth_stack.top());
            full_truths.push_back(result_stack.pop()->is_match());
        }
        EXPECT_EQ(truths, full_truths) << query;
    }
}

struct ArgumentErrorCase {
    std::string query;
    std::string message;
    // The suggested texts in their exact order; empty if the parser has none to offer.
    std::vector<std::string> candidates;
};

TEST_F(ComparatorTest, MalformedOrMissingArgumentsFailWithTheirParsersMessages) {
    // Keywords are case-sensitive, unlike the text comparisons: REG is rejected and reg suggested.
    // A missing argument names what was expected and still offers the candidates.
    const ArgumentErrorCase cases[] = {
        {"rating = -1", "Invalid value, expecting unsigned integer or decimal value", {}},
        {"teaseId = 12.5", "Invalid value, expecting unsigned integer value", {}},
        {"totm is maybe", "Invalid TOTM type", {"winner", "nominee", "either"}},
        {"status is", "Insufficient parameters, expecting tease status", {"active", "deleted"}},
        {"authorStatus is x", "Invalid author status", {"active", "unknown", "gone"}},
        {"type is REG", "Unknown keyword or value", {"reg", "aud", "nyx", "eos"}},
        {"type is", "Insufficient parameters, expecting TeaseType", {"reg", "aud", "nyx", "eos"}},
        {"date =", "Insufficient parameters, expecting date or partial date", {}},
        {"title contains", "Insufficient parameters, expecting plain text", {}},
        {"text matches", "Insufficient parameters, expecting regular expression", {}},
        {"rating >", "Insufficient parameters, expecting unsigned integer or decimal value", {}},
    };
    for (const auto& c : cases) {
        try {
            (void)run(c.query);
            // Reached only if the query was accepted. The failure is recorded and the loop goes on
            // with the next case.
            ADD_FAILURE() << c.query;
        } catch (const ArgumentError& error) {
            EXPECT_EQ(error.message(), c.message) << c.query;
            std::vector<std::string> candidates;
            for (const auto& candidate : error.list_of_candidate_text()) candidates.push_back(candidate.text);
            EXPECT_EQ(candidates, c.candidates) << c.query;
        }
    }
    // Handled apart from the table because only the beginning of the message is fixed; the detail
    // after the comma is left open. The quoted parenthesis has to reach the regular expression as
    // text and not act as grouping, and the error must point at that token.
    try {
        (void)run("title matches '('");
        ADD_FAILURE();
    } catch (const ArgumentError& error) {
        EXPECT_EQ(error.message().rfind("Invalid regular expression, ", 0), 0U) << error.message();
        ASSERT_TRUE(error.fault_token().has_value());
        EXPECT_EQ(error.fault_token()->text, "(");
    }
}

}  // namespace
}  // namespace torvix

/*
 * Checks the executor that runs a postfix chain over a catalogue: limits, progress, errors,
 * cancellation and identical outcomes on any tested thread count. Scripted conditions give each
 * tease a chosen number of spans or a failure, and counting conditions show how much was
 * evaluated; other tests parse real queries and compare runs with and without a cache. run_query
 * collects the result, the progress calls and a PostfixError in one value, so that a sequential
 * run can serve as the yardstick for parallel ones.
 */
#include "client/query/postfix_query_executor.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <stop_token>
#include <thread>

#include "client/query/infix_query_parser.hpp"
#include "client/query/postfix_error.hpp"
#include "common/types/compiled_regex.hpp"
#include "query_test_variables.hpp"
#include "query_test_catalogue.hpp"

namespace torvix {
namespace {

// A condition whose outcome for each tease comes from a function of the tease id: a number of
// title spans, nothing for false, or a thrown error.
class ScriptedCondition final : public IQuery {
public:
    explicit ScriptedCondition(std::function<std::optional<int>(std::int64_t)> script) : script_(std::move(script)) {}

    void perform_query(MatchResultStack& stack, const Tease& tease) const override {
        const auto count = script_(tease.tease_id());
        // A false condition still pushes a result. Every evaluation has to leave exactly one, or
        // the stack would be out of step for the operators that follow.
        if (!count) {
            stack.push(std::make_unique<FalseMatchResult>());
            return;
        }
        // A negative count means failure, and the error is thrown before anything is pushed.
        if (*count < 0) throw PostfixError("scripted failure");
        // A count of 2 gives the spans {0, 1} and {1, 2}. A count of 0 still pushes a true result,
        // with a title match that has no spans: a matching tease that adds nothing to the limit.
        std::vector<Indices> spans;
        for (int i = 0; i < *count; ++i) spans.push_back({i, i + 1});
        stack.push(std::make_unique<TrueMatchResult>(
            ListOfFieldMatches{std::make_shared<FieldItemMatch>(TeaseProperty::TITLE, std::move(spans))}));
    }

private:
    // Called from several threads at once in parallel runs, so a script must not change shared
    // state without synchronization.
    std::function<std::optional<int>(std::int64_t)> script_;
};

std::vector<Tease> catalogue_of_size(std::size_t size) {
    return query_test::catalogue_of_titles(std::vector<std::string>(size, "title"));
}

// After an error, result keeps its default value, while progress holds what was reported before
// the failure.
struct RunOutcome {
    PostfixQueryResult result;
    std::vector<int> progress;
    std::optional<std::string> error;
};

// Runs without a text cache. Only PostfixError is turned into a value; any other exception leaves
// the function and fails the test.
RunOutcome run_query(const std::vector<Tease>& teases, const QueryChain& chain, std::int64_t max, unsigned threads) {
    RunOutcome r;
    const PostfixQueryExecutor executor(nullptr, threads);
    try {
        r.result = executor.execute(teases, chain, max, [&](int percentage_complete) { r.progress.push_back(percentage_complete); });
    } catch (const PostfixError& error) {
        r.error = error.message();
    }
    return r;
}

// Keeps the order of the match list, so comparing ids also checks that parallel runs restore
// catalogue order.
std::vector<std::int64_t> ids_of(const PostfixQueryResult& result) {
    std::vector<std::int64_t> ids;
    for (const auto& m : result.list_of_tease_matches) ids.push_back(m.tease().tease_id());
    return ids;
}

QueryChain chain_of(std::function<std::optional<int>(std::int64_t)> script) {
    return {std::make_shared<ScriptedCondition>(std::move(script))};
}

TEST(PostfixQueryExecutorTest, EmptyCatalogueReportsOneHundredOnce) {
    const RunOutcome r = run_query({}, chain_of([](std::int64_t) { return 1; }), 10, 1);
    // With no teases there is no initial 0, just the final 100.
    EXPECT_EQ(r.progress, std::vector<int>{100});
    EXPECT_TRUE(r.result.list_of_tease_matches.empty());
    EXPECT_EQ(r.result.queried_tease_count, 0);
    EXPECT_EQ(r.result.total_tease_count, 0);
}

// The limit is 5. Teases 1 and 2 bring 3 + 2 = 5 spans, which still fits; tease 3 would make it 6,
// so it is left out and the run stops with two teases queried. A total equal to the limit is
// therefore allowed, and the flag is set by the tease that does not fit.
TEST(PostfixQueryExecutorTest, LimitCountsSpansAndStopsAtTheTeaseThatWouldExceedIt) {
    const std::map<std::int64_t, int> counts{{1, 3}, {2, 2}, {3, 1}};
    const auto teases = catalogue_of_size(3);
    for (const unsigned threads : {1U, 2U}) {
        const RunOutcome r = run_query(teases, chain_of([&](std::int64_t id) { return counts.at(id); }), 5, threads);
        EXPECT_EQ(ids_of(r.result), (std::vector<std::int64_t>{1, 2}));
        EXPECT_EQ(r.result.total_match_count, 5);
        EXPECT_EQ(r.result.max_match_count, 5);
        EXPECT_TRUE(r.result.was_max_match_count_reached);
        EXPECT_EQ(r.result.queried_tease_count, 2);
        EXPECT_EQ(r.result.total_tease_count, 3);
        // Percentages are rounded down, so two of three teases give 66. The final 100 is reported
        // even though the run stopped at the limit.
        EXPECT_EQ(r.progress, (std::vector<int>{0, 33, 66, 100}));
        // Matches are numbered from 1, so the second entry has index 2.
        EXPECT_EQ(r.result.list_of_tease_matches[1].index_of_match(), 2);
    }
}

TEST(PostfixQueryExecutorTest, MatchesWithoutSpansNeverReachTheLimit) {
    const auto teases = catalogue_of_size(4);
    // The limit is 0, but a tease with 0 spans never pushes the total above it, so all four are
    // taken.
    const RunOutcome r = run_query(teases, chain_of([](std::int64_t) { return 0; }), 0, 2);
    EXPECT_EQ(r.result.list_of_tease_matches.size(), 4U);
    EXPECT_FALSE(r.result.was_max_match_count_reached);
    EXPECT_EQ(r.result.queried_tease_count, 4);
}

// 250 teases pass through only 101 distinct percentages, 0 to 100, and each is reported once and
// in order.
TEST(PostfixQueryExecutorTest, ProgressIsReportedOnlyWhenThePercentageChanges) {
    const RunOutcome r = run_query(catalogue_of_size(250), chain_of([](std::int64_t) { return std::nullopt; }), 10, 1);
    ASSERT_EQ(r.progress.size(), 101U);
    for (int i = 0; i <= 100; ++i) EXPECT_EQ(r.progress[static_cast<std::size_t>(i)], i);
}

TEST(PostfixQueryExecutorTest, ChainLeavingOtherThanOneResultFails) {
    const auto condition = std::make_shared<ScriptedCondition>([](std::int64_t) { return 1; });
    // The first chain leaves two results on the stack and the empty chain leaves none; both break
    // the rule that exactly one remains.
    for (const QueryChain& chain : {QueryChain{condition, condition}, QueryChain{}}) {
        const RunOutcome r = run_query(catalogue_of_size(2), chain, 10, 1);
        EXPECT_EQ(r.error, "Bad expression: Expected a single result remaining on the stack");
        // The 0 is reported before the first tease is evaluated, so it is present even though that
        // evaluation fails.
        EXPECT_EQ(r.progress, std::vector<int>{0});
    }
}

// Chains of real conditions are tested before they are evaluated in full; a malformed one must
// still fail with the message of the full evaluation.
TEST(PostfixQueryExecutorTest, MalformedChainsOfTestedConditionsFailAsBefore) {
    const query_test::QueryTestVariables variables;
    ArgTokenStream stream("rating >= 0 and rating >= 0", variables);
    const QueryChain chain = InfixQueryParser().convert_to_postfix(stream).query_chain;
    // The chain is condition, condition, AND. The cases below take it apart by index, so its
    // length is checked first.
    ASSERT_EQ(chain.size(), 3U);
    // The first chain leaves two results. In the second, AND finds only one operand. In the third,
    // the first AND reduces two results to one, so the second AND is short of an operand.
    const struct {
        QueryChain chain;
        std::string message;
    } cases[] = {
        {{chain[0], chain[1]}, "Bad expression: Expected a single result remaining on the stack"},
        {{chain[0], chain[2]}, "Bad expression: AND requires at least two match results on the stack"},
        {{chain[0], chain[1], chain[2], chain[2]}, "Bad expression: AND requires at least two match results on the stack"},
    };
    for (const auto& c : cases) {
        for (const unsigned threads : {1U, 3U}) {
            const RunOutcome r = run_query(catalogue_of_size(5), c.chain, 10, threads);
            EXPECT_EQ(r.error, c.message) << threads;
        }
    }
}

// Spread over threads or not, a run gives the same list, counts, progress and errors.
TEST(PostfixQueryExecutorTest, ThreadCountNeverChangesTheOutcome) {
    const auto teases = catalogue_of_size(3001);
    // Ids divisible by 3 do not match, and the others get id % 4 spans, so id 4 matches with none.
    // Every twelve ids add 12 spans, and 2499 spans come before id 2500. The limits up to 2000 are
    // thus exceeded before the failing tease, and only 100000 gets as far as the error.
    const auto script = [](std::int64_t id) -> std::optional<int> {
        if (id == 2500) return -1;  // fails, but only runs that get this far see it
        if (id % 3 == 0) return std::nullopt;
        return static_cast<int>(id % 4);
    };
    const QueryChain chain = chain_of(script);
    for (const std::int64_t max : {0LL, 1LL, 7LL, 1000LL, 2000LL, 100000LL}) {
        // One thread sets the standard, and each thread count is compared with it for the same
        // limit.
        const RunOutcome sequential = run_query(teases, chain, max, 1);
        for (const unsigned threads : {2U, 3U, 5U}) {
            const RunOutcome parallel = run_query(teases, chain, max, threads);
            EXPECT_EQ(parallel.error, sequential.error) << max << " " << threads;
            EXPECT_EQ(parallel.progress, sequential.progress) << max << " " << threads;
            EXPECT_EQ(ids_of(parallel.result), ids_of(sequential.result)) << max << " " << threads;
            EXPECT_EQ(parallel.result.total_match_count, sequential.result.total_match_count);
            EXPECT_EQ(parallel.result.queried_tease_count, sequential.result.queried_tease_count);
            EXPECT_EQ(parallel.result.was_max_match_count_reached, sequential.result.was_max_match_count_reached);
        }
    }
    // Makes sure that the comparison above really covered both outcomes, a run that fails and one
    // that ends before the failing tease.
    EXPECT_EQ(run_query(teases, chain, 100000, 2).error, "scripted failure");
    // Ids 1, 2, 5 and 7 bring 1 + 2 + 1 + 3 = 7 spans, and id 10 would add two more, so the run
    // ends long before id 2500.
    EXPECT_FALSE(run_query(teases, chain, 7, 2).error.has_value());
}

// A condition that holds for every tease and asks for the run to stop at its nth evaluation.
class StoppingCondition final : public IQuery {
public:
    // Keeps a reference, so the stop source has to outlive the condition.
    StoppingCondition(std::stop_source& stop_source, int stop_at) : stop_source_(stop_source), stop_at_(stop_at) {}

    void perform_query(MatchResultStack& stack, const Tease&) const override {
        // The increment is atomic and returns the new count, so exactly one evaluation sees
        // stop_at_, even with several threads. Counting starts at 1, which means that 0 or -1
        // never triggers a stop from here.
        if (++evaluations_ == stop_at_) stop_source_.request_stop();
        // The result has no field matches and so no spans, which keeps the match limit out of
        // play.
        stack.push(std::make_unique<TrueMatchResult>());
    }

    [[nodiscard]] int evaluations() const { return evaluations_; }

private:
    std::stop_source& stop_source_;
    int stop_at_;
    // Mutable because perform_query is const, and atomic because several threads evaluate the same
    // object.
    mutable std::atomic<int> evaluations_{0};
};

TEST(PostfixQueryExecutorTest, CancellingStopsTheRunEarlyOnAnyThreadCount) {
    const auto teases = catalogue_of_size(3000);
    for (const unsigned threads : {1U, 2U}) {
        for (const int stop_at : {0, 100}) {
            std::stop_source stop_source;
            // For 0 the stop is requested before the run begins, since the condition itself never
            // reaches that count.
            if (stop_at == 0) stop_source.request_stop();
            const auto condition = std::make_shared<StoppingCondition>(stop_source, stop_at);
            const PostfixQueryExecutor executor(nullptr, threads);
            const PostfixQueryResult result =
                executor.execute(teases, {condition}, 10, nullptr, stop_source.get_token());
            EXPECT_TRUE(result.was_cancelled) << threads;
            // Cancellation and the match limit are reported separately, and a cancelled run must
            // not look like a full one.
            EXPECT_FALSE(result.was_max_match_count_reached);
            // Stopped within a block or two of the request, with what was taken up so far.
            EXPECT_LT(condition->evaluations(), stop_at + 200) << threads;
            // Workers may run ahead of the caller, who stops at the first block after the request.
            if (threads == 1) {
                EXPECT_GE(result.queried_tease_count, stop_at);
            }
            // A tease counts as queried only after it was evaluated, while evaluated teases may
            // still be dropped by the stop.
            EXPECT_LE(result.queried_tease_count, condition->evaluations()) << threads;
            // The condition holds for every tease, so each queried tease must appear in the list,
            // even in a cancelled run.
            EXPECT_EQ(static_cast<std::int64_t>(result.list_of_tease_matches.size()), result.queried_tease_count);
            EXPECT_EQ(result.total_tease_count, 3000);
        }
    }
}

TEST(PostfixQueryExecutorTest, ARunThatIsNeverStoppedIsNotCancelled) {
    std::stop_source stop_source;
    const auto teases = catalogue_of_size(500);
    for (const unsigned threads : {1U, 2U}) {
        const auto condition = std::make_shared<StoppingCondition>(stop_source, -1);
        const PostfixQueryResult result =
            PostfixQueryExecutor(nullptr, threads).execute(teases, {condition}, 10, nullptr, stop_source.get_token());
        EXPECT_FALSE(result.was_cancelled);
        EXPECT_EQ(result.queried_tease_count, 500);
        // Exactly 500 evaluations: no tease is skipped, and none is evaluated twice when two
        // threads share the work.
        EXPECT_EQ(condition->evaluations(), 500);
    }
}

// A catalogue with varied texts, made the same way every time.
std::vector<Tease> varied_catalogue(std::size_t size) {
    // Mixed case, letters outside ASCII and an empty word, so that the texts exercise lower-casing
    // and give some empty tags.
    const std::vector<std::string> words{"Cat", "dog", "Chapter", "über", "SAT", "the", "mat", "ÉTÉ", "a", ""};
    std::vector<Tease> teases;
    std::size_t next = 0;
    // A small repeating sequence instead of random numbers. next goes from 0 to 3, 24 and then 171
    // % 101 = 70, which picks "über", "SAT" and "Cat". It carries on from tease to tease, so
    // neighbours differ.
    const auto word = [&] { return words[(next = (next * 7 + 3) % 101) % words.size()]; };
    for (std::size_t i = 0; i < size; ++i) {
        auto fields = query_test::tease_fields(static_cast<std::int64_t>(i + 1));
        fields.title = word() + " " + word();
        fields.list_of_tags = {word(), word()};
        std::vector<std::string> page_texts;
        for (int p = 0; p < 3; ++p) page_texts.push_back(word() + " " + word() + "\n" + word() + " " + word());
        fields.list_of_pages = query_test::pages(page_texts);
        // Ratings cycle through 0 to 5, so a query such as "rating >= 3" splits the catalogue in
        // half.
        fields.rating = static_cast<double>(i % 6);
        teases.emplace_back(std::move(fields));
    }
    return teases;
}

// Everything a run found, spans included, as text.
std::string describe(const PostfixQueryResult& result) {
    // Puts totals, tease order, match numbers, kinds and spans into one string, so a single
    // comparison covers them all and a failure shows the difference. The match number must be set,
    // as it is dereferenced below.
    std::string text = std::to_string(result.total_match_count) + "/" + std::to_string(result.queried_tease_count) +
                       (result.was_max_match_count_reached ? " stopped" : "");
    for (const auto& match : result.list_of_tease_matches) {
        text += "\n#" + std::to_string(match.tease().tease_id()) + "@" + std::to_string(*match.index_of_match());
        for (const auto& field_match : match.list_of_field_matches()) {
            text += " k" + std::to_string(static_cast<int>(field_match->kind()));
            for (const auto& span : field_match->list_of_indices()) {
                text += "(" + std::to_string(span.start_index) + "," + std::to_string(span.end_index) + ")";
            }
        }
    }
    return text;
}

TEST(PostfixQueryExecutorTest, RealConditionsGiveTheSameSpansOnAnyThreadCountWithOrWithoutACache) {
    const auto teases = varied_catalogue(700);
    const auto cache = std::make_shared<const LowerCasedTextCache>(teases);
    const query_test::QueryTestVariables variables;
    for (const std::string query : {"text contains 'cat'", "text matches '^ch|t$' or tag is sat",
                                    "title contains a and not rating >= 3", "tag matches '' or title is 'über'",
                                    "text contains été"}) {
        ArgTokenStream stream(query, variables);
        stream.set_keep_delimiters("()");
        const PostfixQuery postfix = InfixQueryParser().convert_to_postfix(stream);
        for (const std::int64_t max : {5LL, 300LL, 1000000LL}) {
            // The yardstick uses one thread and no cache, whereas the runs below all use the
            // cache, so both kinds of difference would show up.
            const std::string expected = describe(PostfixQueryExecutor(nullptr, 1).execute(teases, postfix.query_chain, max));
            // Guards against an empty comparison: a query without matches would agree on any
            // thread count and prove nothing.
            EXPECT_NE(expected.find('#'), std::string::npos) << query << " finds nothing";
            for (const unsigned threads : {1U, 2U, 3U}) {
                const PostfixQueryExecutor executor(cache, threads);
                EXPECT_EQ(describe(executor.execute(teases, postfix.query_chain, max)), expected) << query << " " << threads;
            }
        }
    }
}

// Pages that a pattern cannot search within the limits end the whole run with the error; they
// are never taken for pages without a match.
TEST(PostfixQueryExecutorTest, APatternTooComplexForAPageEndsTheRunWithItsError) {
    // The varied teases take ids 1 to 300, so the difficult page gets 301 and comes last.
    std::vector<Tease> teases = varied_catalogue(300);
    auto fields = query_test::tease_fields(301);
    // Each of the 40 letters can be matched by either branch of (a|a), which gives 2^40 ways
    // through the run. The space before the c makes them all fail, so a backtracking search tries
    // them until a limit ends it.
    fields.list_of_pages = query_test::pages({std::string(40, 'a') + " c"});
    teases.emplace_back(std::move(fields));
    const query_test::QueryTestVariables variables;
    // The stream ends with the call, but the returned chain is used afterwards, so it must not
    // depend on the stream.
    const auto chain_for = [&](const std::string& query) {
        ArgTokenStream stream(query, variables);
        return InfixQueryParser().convert_to_postfix(stream).query_chain;
    };
    const QueryChain plain = chain_for("text matches 'c'");
    const QueryChain catastrophic = chain_for("text matches '(a|a)*c'");
    for (const unsigned threads : {1U, 2U}) {
        const PostfixQueryExecutor executor(nullptr, threads);
        const PostfixQueryResult found = executor.execute(teases, plain, 1'000'000);
        ASSERT_FALSE(found.list_of_tease_matches.empty());
        // The simple pattern finds the last page, which shows that the run gets there and that the
        // page can be searched.
        EXPECT_EQ(found.list_of_tease_matches.back().tease().tease_id(), 301);
        try {
            (void)executor.execute(teases, catastrophic, 1'000'000);
            ADD_FAILURE() << "no error on " << threads << " threads";
        } catch (const RegexMatchError& error) {
            EXPECT_EQ(std::string(error.what()), "Regular expression is too complex to search '(a|a)*c'");
        }
    }
}

// One page that takes a pattern long to search, in the middle of ordinary teases: a stop asked for
// while that page is searched ends the run at once, whatever the thread count.
TEST(PostfixQueryExecutorTest, AStopEndsTheRunInsideOneSlowPage) {
    using Clock = std::chrono::steady_clock;
    std::vector<Tease> teases = varied_catalogue(40);
    auto fields = query_test::tease_fields(41);
    std::string page;
    while (page.size() < 60'000'000) page += "abcdefgh ";
    // About 60 MB of words without a digit. The pattern wants a digit after word characters, so it
    // fails at every word and has to read the whole page.
    fields.list_of_pages = query_test::pages({page});
    teases.emplace_back(std::move(fields));
    // These copies all have id 1 and merely add work after the slow page; the checks below count
    // teases and do not look at ids.
    for (int i = 0; i < 40; ++i) teases.push_back(varied_catalogue(1).front());
    const query_test::QueryTestVariables variables;
    ArgTokenStream stream("text matches '\\w+\\d'", variables);
    const QueryChain chain = InfixQueryParser().convert_to_postfix(stream).query_chain;
    for (const unsigned threads : {1U, 2U}) {
        std::stop_source stop_source;
        // Starts at -1, so the final check also shows that the run wrote to it.
        std::atomic<std::int64_t> searched{-1};
        Clock::time_point stop_asked;
        // The delay lets the run get past the 40 quick teases and into the long page before the
        // stop is requested.
        std::jthread stopper([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(40));
            stop_asked = Clock::now();
            stop_source.request_stop();
        });
        const PostfixQueryResult result = PostfixQueryExecutor(nullptr, threads)
                                              .execute(teases, chain, 1'000'000, nullptr, stop_source.get_token(),
                                                       &searched);
        // Taken before the join, so that waiting for the other thread is not counted.
        const Clock::time_point ended = Clock::now();
        // stop_asked is written by the other thread and is not atomic, so it may be read only
        // after this join.
        stopper.join();
        EXPECT_TRUE(result.was_cancelled) << threads;
        // Searching the page to its end would take the run past this bound, so the stop must be
        // noticed during the search and not just between teases.
        EXPECT_LT(ended - stop_asked, std::chrono::milliseconds(100)) << threads;
        // The interrupted tease is not counted: 40 came before it, and it would have been the
        // 41st.
        EXPECT_EQ(result.queried_tease_count, 40) << "stopped at the slow tease, on " << threads;
        EXPECT_EQ(searched.load(), 40) << "the teases before it were taken up";
    }
}

// Counts its evaluations, each of which takes a moment; the first tease fails.
class SlowFailingCondition final : public IQuery {
public:
    void perform_query(MatchResultStack& stack, const Tease& tease) const override {
        // Counted before the pause and the possible error, so the failing evaluation is included.
        ++evaluations_;
        // The pause keeps a second worker from racing through many teases before the error of the
        // first is known.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (tease.tease_id() == query_test::tease_fields(1).tease_id) throw PostfixError("first fails");
        stack.push(std::make_unique<FalseMatchResult>());
    }
    [[nodiscard]] int evaluations() const { return evaluations_; }

private:
    // Changed from a const method by several threads, hence both mutable and atomic.
    mutable std::atomic<int> evaluations_{0};
};

// The run ends with the first error in catalogue order, so nothing after it is worth evaluating.
TEST(PostfixQueryExecutorTest, AnErrorStopsTheEvaluationOfTheTeasesAfterIt) {
    const auto teases = catalogue_of_size(3000);
    const auto condition = std::make_shared<SlowFailingCondition>();
    try {
        (void)PostfixQueryExecutor(nullptr, 2).execute(teases, {condition}, 10);
        ADD_FAILURE() << "no error";
    } catch (const PostfixError& error) {
        EXPECT_EQ(error.message(), "first fails");
    }
    // A few evaluations are allowed because the other worker may already be busy when tease 1
    // fails. Out of 3000 teases, 10 leaves no room for finishing the rest.
    EXPECT_LE(condition->evaluations(), 10);
}

}  // namespace
}  // namespace torvix

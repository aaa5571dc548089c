/*
 * Pins down what CompiledRegex promises its callers: byte spans, empty matches, errors and
 * stopping. Tables feed a pattern and a text into parameterized bodies, which gather spans through
 * all_matches and compare them with the expected list. Separate tests cover one regex shared by
 * several threads and searches that watch a std::stop_token. In the watched comparison, the plain
 * search is the reference that watched_matches must reproduce, spans and error text alike.
 */
#include "common/types/compiled_regex.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <ostream>
#include <stop_token>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace torvix {
namespace {

using Spans = std::vector<std::pair<std::size_t, std::size_t>>;

// Keeps the spans in the order they are reported, so comparing two results checks order as well as
// content. The callback returns nothing, which for_each_match takes as well as the bool-returning
// form used to stop early.
Spans all_matches(const CompiledRegex& regex, std::string_view text) {
    Spans spans;
    regex.for_each_match(text, [&](std::size_t begin, std::size_t end) { spans.emplace_back(begin, end); });
    return spans;
}

struct MatchCase {
    // Becomes the suffix of the gtest name, so it must be unique in the suite and made of ASCII
    // letters and digits.
    std::string name;
    std::string pattern;
    std::string text;
    Spans expected;  // byte offsets
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const MatchCase& test_case, std::ostream* os) { *os << "'" << test_case.name << "'"; }

class CompiledRegexMatches : public testing::TestWithParam<MatchCase> {};

TEST_P(CompiledRegexMatches, EveryNonOverlappingMatch) {
    const CompiledRegex regex(GetParam().pattern);
    EXPECT_EQ(all_matches(regex, GetParam().text), GetParam().expected);
    // An empty match counts as found: "^$" on "x\n" yields only {2, 2}, yet search must return
    // true.
    EXPECT_EQ(regex.search(GetParam().text), !GetParam().expected.empty());
}

// Accented letters take two bytes in UTF-8, so the three-character "CaselessBeyondAscii" text
// spans 0 to 5. For "x*" on "abxd", nothing matches at 0 and 1, the x gives 2 to 3, and empty
// matches follow at 3 and at the end, 4. The literal "a\xff" "b" is split because a hex escape
// would otherwise swallow the b as another digit.
INSTANTIATE_TEST_SUITE_P(
    Cases, CompiledRegexMatches,
    testing::Values(
        MatchCase{"Caseless", "cat", "Cat CAT cat", {{0, 3}, {4, 7}, {8, 11}}},
        MatchCase{"CaselessBeyondAscii", "\u00e9t\u00e9", "\u00c9T\u00c9", {{0, 5}}},
        MatchCase{"NonOverlapping", "aa", "aaaaa", {{0, 2}, {2, 4}}},
        MatchCase{"MultiLineAnchors", "^b", "a\nb\nb", {{2, 3}, {4, 5}}},
        MatchCase{"LineStartAfterAFinalLineFeed", "^$", "x\n", {{2, 2}}},
        MatchCase{"EveryLineStartIncludingTheLast", "^", "a\n\nb\n", {{0, 0}, {2, 2}, {3, 3}, {5, 5}}},
        MatchCase{"LineEndBeforeAFinalLineFeed", "$", "a\n", {{1, 1}, {2, 2}}},
        MatchCase{"DotMatchesLineFeed", "a.b", "a\nb", {{0, 3}}},
        MatchCase{"UnicodeWordCharacters", "\\w+", "caf\u00e9 \u732b", {{0, 5}, {6, 9}}},
        MatchCase{"EmptyMatchesAroundNonEmptyOnes", "x*", "abxd", {{0, 0}, {1, 1}, {2, 3}, {3, 3}, {4, 4}}},
        MatchCase{"EmptyPatternBetweenMultiByteCharacters", "", "\u00e9\U0001F600", {{0, 0}, {2, 2}, {6, 6}}},
        MatchCase{"NoMatch", "dog", "cat", {}},
        MatchCase{"InvalidUtf8SubjectStillSearched", "b", "a\xff" "b", {{2, 3}}}),
    [](const testing::TestParamInfo<MatchCase>& info) { return info.param.name; });

TEST(CompiledRegex, CallbackReturningFalseStops) {
    const CompiledRegex regex("a");
    int calls = 0;
    // The second call evaluates 2 < 2 and returns false, so the matches at offsets 2 and 3 are not
    // reported.
    regex.for_each_match("aaaa", [&](std::size_t, std::size_t) { return ++calls < 2; });
    EXPECT_EQ(calls, 2);
}

// Patterns that backtrack beyond every limit on these texts: the search must end quickly with
// the error, never pass for "no match".
struct TooComplexCase {
    std::string name;
    std::string pattern;
    std::string text;
};

void PrintTo(const TooComplexCase& test_case, std::ostream* os) { *os << "'" << test_case.name << "'"; }

class CompiledRegexTooComplex : public testing::TestWithParam<TooComplexCase> {};

TEST_P(CompiledRegexTooComplex, EndsTheSearchWithTheError) {
    const CompiledRegex regex(GetParam().pattern);
    const std::string message = "Regular expression is too complex to search '" + GetParam().pattern + "'";
    try {
        (void)regex.search(GetParam().text);
        // FAIL also returns from the test body, so a search that completes skips the
        // for_each_match check below.
        FAIL() << "searched";
    } catch (const RegexMatchError& error) {
        EXPECT_EQ(std::string(error.what()), message);
    }
    // This match data is built without a regex, unlike in watched_matches; the error has to come
    // through this overload too.
    RegexMatchData match_data;
    EXPECT_THROW(regex.for_each_match(GetParam().text, match_data, [](std::size_t, std::size_t) {}), RegexMatchError);
}

// In the first row each of the 40 letters can take either branch, about 2^40 ways to fail before
// the space. The text does hold a match, the final c at offset 41, so answering "no match" would
// be plainly wrong. In the second row the 30 letters can be cut into groups in 2^29 ways, and the
// "!" defeats the end anchor for each of them.
INSTANTIATE_TEST_SUITE_P(
    Cases, CompiledRegexTooComplex,
    testing::Values(TooComplexCase{"AlternativesOfTheSameLetter", "(a|a)*c", std::string(40, 'a') + " c"},
                    TooComplexCase{"NestedRepeatsBeforeAnEndAnchor", "(\\w+\\s?)+$", std::string(30, 'a') + "!"}),
    [](const testing::TestParamInfo<TooComplexCase>& info) { return info.param.name; });

// Repeated groups over a long page need more than the library's default JIT stack.
TEST(CompiledRegex, LongPagesAreSearchedToTheEnd) {
    std::string page;
    for (int i = 0; i < 50'000; ++i) page += "ab";
    const CompiledRegex regex("(?:a|b)*$");
    // The page is 100,000 bytes long. The first match takes it whole, then the group repeated zero
    // times matches once more at the very end, where $ still holds.
    EXPECT_EQ(all_matches(regex, page), (Spans{{0, page.size()}, {page.size(), page.size()}}));
}

struct CompileFailureCase {
    std::string pattern;
    std::string reason;
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const CompileFailureCase& test_case, std::ostream* os) { *os << "'" << test_case.pattern << "'"; }

class CompiledRegexRefuses : public testing::TestWithParam<CompileFailureCase> {};

TEST_P(CompiledRegexRefuses, WithCompilerReasonAndCodePointPosition) {
    try {
        const CompiledRegex regex(GetParam().pattern);
        FAIL() << "compiled";
    } catch (const RegexError& error) {
        EXPECT_EQ(std::string(error.what()), GetParam().reason);
    }
}

// Positions count code points, not bytes: the second pattern is five bytes long but three
// characters, hence position 3.
INSTANTIATE_TEST_SUITE_P(Cases, CompiledRegexRefuses,
                         testing::Values(CompileFailureCase{"(ab", "missing closing parenthesis at position 3"},
                                         CompileFailureCase{"\u00e9\u00e9[", "missing terminating ] for character class at position 3"},
                                         CompileFailureCase{"a)", "unmatched closing parenthesis at position 1"},
                                         CompileFailureCase{"*a", "quantifier does not follow a repeatable item at position 0"}));

TEST(CompiledRegex, OneCompiledPatternSearchedFromSeveralThreads) {
    const CompiledRegex regex("n[a-z]+");
    std::string text;
    for (int i = 0; i < 200; ++i) text += "one nine ten ";
    // Sized before any thread starts and not resized later, so each thread writes its own element
    // without a lock.
    std::vector<Spans> results(4);
    std::vector<std::thread> threads;
    // The captured reference is bound to the vector element, so it stays valid after the loop
    // moves on.
    for (auto& result : results) threads.emplace_back([&] { result = all_matches(regex, text); });
    for (auto& thread : threads) thread.join();
    const Spans expected = all_matches(regex, text);
    // Each repeat gives two matches, "ne" in "one" and all of "nine"; the n of "ten" is followed
    // by a space and fails. 200 repeats make 400.
    EXPECT_EQ(expected.size(), 400u);
    for (const auto& result : results) EXPECT_EQ(result, expected);
}

// A search that watches for a stop looks at long texts a window of starting points at a time and
// reruns a long match with stop checks; neither may change a single span or error.
Spans watched_matches(const CompiledRegex& regex, std::string_view text, std::stop_token token) {
    RegexMatchData match_data(regex);
    // The token belongs to the match data, not to the regex, so one CompiledRegex can serve plain
    // and watched searches.
    match_data.watch_stop(std::move(token));
    Spans spans;
    regex.for_each_match(text, match_data, [&](std::size_t begin, std::size_t end) { spans.emplace_back(begin, end); });
    return spans;
}

TEST(CompiledRegex, WatchingForAStopChangesNoOutcome) {
    // Texts longer than a window, with matches and characters across the window edges.
    std::string words;
    while (words.size() < 3 * 4096 + 100) words += "stone castle \u00e9t\u00e9 keep\n";
    // The first two-byte character fills bytes 4095 and 4096, so offset 4096 falls inside a
    // character.
    std::string one_long_word(4095, 'a');
    one_long_word += "\u00e9\u00e9bbbb";
    one_long_word += std::string(8000, 'a') + "z";
    std::string late = std::string(20000, ' ') + "x";
    struct Case {
        std::string pattern;
        std::string text;
    };
    // Several patterns depend on where a search begins or on the text before it: the lookbehind,
    // \A, \G and (*COMMIT). Restarting at a later offset as if it were a fresh text could change
    // their result.
    const std::vector<Case> cases{
        {"castle", words},
        {"(?<=stone )castle", words},
        {"^keep|t\u00e9\n", words},
        {"\\w+", words},
        {"x*", late},
        {"", std::string(9000, 'q')},
        {"a+\u00e9+b+", one_long_word},
        {"\\Aa|z$", one_long_word},
        {"\\G ", late},
        {"(*COMMIT)x", late},
        {" x", late},
        {"(?:a|b)*z", one_long_word},
        {"(\\w+\\s?)*$", "twelve words of a line, then a comma and more: abcdefghijklmnopqrstuvwxyz"},
    };
    // A token from a live source reports that a stop is possible, which a default-constructed
    // token does not, although none is requested here.
    std::stop_source never_stopped;
    for (const Case& c : cases) {
        const CompiledRegex regex(c.pattern);
        // Stays empty if the plain search throws. Spans returned by the watched search then
        // compare unequal, so it must throw as well, with the same message.
        std::optional<Spans> plain;
        std::string plain_error;
        try {
            plain = all_matches(regex, c.text);
        } catch (const RegexMatchError& error) {
            plain_error = error.what();
        }
        try {
            EXPECT_EQ(watched_matches(regex, c.text, never_stopped.get_token()), plain) << c.pattern;
        } catch (const RegexMatchError& error) {
            EXPECT_EQ(error.what(), plain_error) << c.pattern;
        }
    }
}

// A stop asked for from another thread ends even one long search call soon after.
TEST(CompiledRegex, AStopEndsOneLongSearchAtOnce) {
    using Clock = std::chrono::steady_clock;
    struct Case {
        std::string name;
        std::string pattern;
        std::string text;
    };
    const std::vector<Case> cases{
        // Many starting points, each quick: one call scans the whole text.
        {"long scan", "\\w+\\d", [] {
             // The text has no digit, so the pattern fails at each starting point and the scan has
             // to cover some 60 million bytes.
             std::string text;
             while (text.size() < 60'000'000) text += "abcdefgh ";
             return text;
         }()},
        // One starting point backtracking without end (until the step limit).
        {"backtracking", "(\\w+\\s?)*$", std::string(40, 'w') + ","},
    };
    for (const Case& c : cases) {
        const CompiledRegex regex(c.pattern);
        std::stop_source stop_source;
        RegexMatchData match_data(regex);
        match_data.watch_stop(stop_source.get_token());
        // Written by the stopper thread and read here only after join, which orders the two
        // accesses without an atomic.
        Clock::time_point stop_asked;
        std::jthread stopper([&] {
            // Gives the search time to get under way, so that the stop arrives in the middle of
            // the call.
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            stop_asked = Clock::now();
            stop_source.request_stop();
        });
        bool stopped = false;
        try {
            (void)regex.find(c.text, 0, false, match_data);
        } catch (const RegexSearchStopped&) {
            stopped = true;
        }
        // Taken before join, so waiting for the stopper thread is not counted as search time.
        const Clock::time_point ended = Clock::now();
        stopper.join();
        EXPECT_TRUE(stopped) << c.name;
        // A search that finished before the request would give a negative difference and pass this
        // check; the check on stopped catches that case.
        EXPECT_LT(ended - stop_asked, std::chrono::milliseconds(100)) << c.name;
    }
}

}  // namespace
}  // namespace torvix

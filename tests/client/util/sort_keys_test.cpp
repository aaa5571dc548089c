/*
 * Checks that the sort keys compare two tease matches three ways: less, more and same. A table of
 * cases drives one parameterized test: each case takes two identical sets of example fields,
 * changes them so that the left one must sort first, and the test then compares both directions
 * and a tease with itself. Separate tests cover the match count key, which looks at the match
 * rather than the tease, and the ordered wrapper, which turns a key's answer round for descending
 * order.
 */
#include "client/util/sort_keys.hpp"

#include <gtest/gtest.h>

#include "client/output/output_test_support.hpp"

namespace torvix {
namespace {

using output_test::example_fields;
using output_test::TeaseStore;

TEST(SortCompareResultTest, InvertSwapsLessAndMore) {
    EXPECT_EQ(invert(SortCompareResult::LEFT_IS_LESS), SortCompareResult::LEFT_IS_MORE);
    EXPECT_EQ(invert(SortCompareResult::LEFT_IS_MORE), SortCompareResult::LEFT_IS_LESS);
    // A tie has no direction, so inverting must leave it alone; otherwise descending order would
    // rank equal items.
    EXPECT_EQ(invert(SortCompareResult::BOTH_ARE_SAME), SortCompareResult::BOTH_ARE_SAME);
}

// One row of the table. The name becomes the suffix of the generated test's name, so it must be
// unique and hold just letters, digits or underscores. The key is a plain pointer to an object
// this row does not own.
struct KeyCase {
    std::string name;
    const ISortKey* key;
    // A plain function pointer, so the lambdas given here cannot capture. Each should change just
    // what its key reads, because the two sides start out equal and any other difference would
    // blur what decided the result.
    void (*make_left_less)(TeaseFields& left, TeaseFields& right);
};

class SortKeyTest : public ::testing::TestWithParam<KeyCase> {};

// Three teases are stored: one with the untouched example fields and two with the fields after the
// case has changed them. The references are used after later additions, so the store has to keep
// earlier teases in place.
TEST_P(SortKeyTest, ComparesThreeWays) {
    TeaseStore store;
    TeaseFields left_fields = example_fields();
    TeaseFields right_fields = example_fields();
    const Tease& same = store.add(left_fields);
    GetParam().make_left_less(left_fields, right_fields);
    const Tease& left = store.add(left_fields);
    const Tease& right = store.add(right_fields);
    // Both matches get index 1, so a difference in position can't be what decides the result.
    const auto compare = [&](const Tease& a, const Tease& b) {
        return GetParam().key->compare(TeaseMatch(1, a), TeaseMatch(1, b));
    };
    EXPECT_EQ(compare(left, right), SortCompareResult::LEFT_IS_LESS);
    // The swapped call catches a key that answers "less" whatever the order of its arguments.
    EXPECT_EQ(compare(right, left), SortCompareResult::LEFT_IS_MORE);
    EXPECT_EQ(compare(same, same), SortCompareResult::BOTH_ARE_SAME);
}

// Builds the shared author that the author cases put into the fields. With gone left false, an
// empty name is what the status cases use for an author of unknown status.
std::shared_ptr<const Author> author(std::int64_t id, std::string name, bool gone = false) {
    return std::make_shared<const Author>(id, std::move(name), gone);
}

INSTANTIATE_TEST_SUITE_P(Keys, SortKeyTest,
                         ::testing::Values(KeyCase{"TeaseId", &TEASE_ID_SORT_KEY,
                                                   [](TeaseFields& l, TeaseFields& r) {
                                                       // 9 and 10 tell numeric order from text order: as
                                                       // text, "10" would come before "9".
                                                       l.tease_id = 9;
                                                       r.tease_id = 10;
                                                   }},
                                           KeyCase{"TeaseStatus", &TEASE_STATUS_SORT_KEY,
                                                   [](TeaseFields&, TeaseFields& r) { r.is_deleted = true; }},
                                           KeyCase{"AuthorId", &AUTHOR_ID_SORT_KEY,
                                                   [](TeaseFields& l, TeaseFields& r) {
                                                       // Same name on both sides, so the id decides, again
                                                       // with numbers that text order would reverse.
                                                       l.author = author(2, "x");
                                                       r.author = author(10, "x");
                                                   }},
                                           KeyCase{"AuthorNameEmptyFirst", &AUTHOR_NAME_SORT_KEY,
                                                   [](TeaseFields& l, TeaseFields& r) {
                                                       // Equal ids leave the name to decide; an empty name
                                                       // counts as the smallest and does not go to the end.
                                                       l.author = author(1, "");
                                                       r.author = author(1, "A");
                                                   }},
                                           KeyCase{"AuthorNameUpperBeforeLower", &AUTHOR_NAME_SORT_KEY,
                                                   [](TeaseFields& l, TeaseFields& r) {
                                                       // Upper case Z is code 90 and lower case a is 97, so
                                                       // "Zed" comes first. A comparison that ignored case
                                                       // would give the opposite.
                                                       l.author = author(1, "Zed");
                                                       r.author = author(1, "adam");
                                                   }},
                                           KeyCase{"AuthorStatusActiveBeforeUnknown", &AUTHOR_STATUS_SORT_KEY,
                                                   [](TeaseFields& l, TeaseFields& r) {
                                                       // The status has to be ranked on its own here: going
                                                       // by name, the empty string would sort before "a"
                                                       // and the result would be reversed.
                                                       l.author = author(1, "a");
                                                       r.author = author(1, "");
                                                   }},
                                           KeyCase{"AuthorStatusUnknownBeforeGone", &AUTHOR_STATUS_SORT_KEY,
                                                   [](TeaseFields& l, TeaseFields& r) {
                                                       // Together with the case before, this fixes the
                                                       // whole order: active, unknown, gone.
                                                       l.author = author(1, "");
                                                       r.author = author(1, "a", true);
                                                   }},
                                           KeyCase{"Date", &DATE_SORT_KEY,
                                                   [](TeaseFields& l, TeaseFields& r) {
                                                       // One day apart across a new year. Both month and
                                                       // day are larger on the left, so the year must be
                                                       // compared first.
                                                       l.date = std::chrono::year{2019} / 12 / 31;
                                                       r.date = std::chrono::year{2020} / 1 / 1;
                                                   }},
                                           KeyCase{"TitleAccentedAfterAscii", &TITLE_SORT_KEY,
                                                   [](TeaseFields& l, TeaseFields& r) {
                                                       // In UTF-8 the accented capital starts with byte C3,
                                                       // above the 7A of "z", so it sorts last. Dictionary
                                                       // order of a language would put it before "zebra".
                                                       l.title = "zebra";
                                                       r.title = "Émile";
                                                   }},
                                           KeyCase{"Rating", &RATING_SORT_KEY,
                                                   [](TeaseFields& l, TeaseFields& r) {
                                                       // Both ratings have the whole part 4, so a key that
                                                       // dropped the fraction would call them the same.
                                                       l.rating = 4.25;
                                                       r.rating = 4.5;
                                                   }},
                                           KeyCase{"TypeByShortCode", &TYPE_SORT_KEY,
                                                   [](TeaseFields& l, TeaseFields& r) {
                                                       l.tease_type = TeaseType::EOS;
                                                       r.tease_type = TeaseType::NYX;
                                                   }},
                                           KeyCase{"TotmNomineeBeforeWinner", &TOTM_SORT_KEY,
                                                   [](TeaseFields& l, TeaseFields& r) {
                                                       // "totm" is a prefix of "totm-nominee" and would
                                                       // sort first as text, so the key has to rank the
                                                       // tags by meaning: the nominee is less than the
                                                       // winner.
                                                       l.list_of_tags = {"totm-nominee"};
                                                       r.list_of_tags = {"totm"};
                                                   }},
                                           KeyCase{"Words", &WORDS_SORT_KEY,
                                                   [](TeaseFields& l, TeaseFields& r) {
                                                       l.word_count = 1;
                                                       r.word_count = 2;
                                                   }},
                                           KeyCase{"Images", &IMAGES_SORT_KEY,
                                                   [](TeaseFields& l, TeaseFields& r) {
                                                       l.count_of_images = 1;
                                                       r.count_of_images = 2;
                                                   }},
                                           KeyCase{"UniqueImages", &UNIQUE_IMAGES_SORT_KEY,
                                                   [](TeaseFields& l, TeaseFields& r) {
                                                       // The total image count stays equal on both sides,
                                                       // so a key that read the total in place of the
                                                       // unique count would report a tie and fail. The
                                                       // audio pair below works the same way.
                                                       l.count_of_unique_images = 1;
                                                       r.count_of_unique_images = 2;
                                                   }},
                                           KeyCase{"Audio", &AUDIO_SORT_KEY,
                                                   [](TeaseFields& l, TeaseFields& r) {
                                                       l.count_of_audio = 1;
                                                       r.count_of_audio = 2;
                                                   }},
                                           KeyCase{"UniqueAudio", &UNIQUE_AUDIO_SORT_KEY,
                                                   [](TeaseFields& l, TeaseFields& r) {
                                                       l.count_of_unique_audio = 1;
                                                       r.count_of_unique_audio = 2;
                                                   }}),
                         [](const auto& info) { return info.param.name; });

// Both matches refer to the same tease, so the result has to come from their field matches: a
// single span from 0 to 1 on one side, the hits made by three_hits on the other.
TEST(MatchCountSortKeyTest, ComparesTheSpansOfTheMatches) {
    TeaseStore store;
    const Tease& tease = store.add(example_fields());
    const TeaseMatch one(1, tease, {output_test::item_match(TeaseProperty::TITLE, {{0, 1}})});
    const TeaseMatch three(2, tease, output_test::three_hits(tease));
    EXPECT_EQ(MATCH_COUNT_SORT_KEY.compare(one, three), SortCompareResult::LEFT_IS_LESS);
    EXPECT_EQ(MATCH_COUNT_SORT_KEY.compare(three, one), SortCompareResult::LEFT_IS_MORE);
}

TEST(OrderedSortKeyTest, DescendingInvertsTheWrappedKey) {
    TeaseStore store;
    TeaseFields fields = example_fields();
    const Tease& low = store.add(fields);
    // The first tease keeps its old id, so the two differ by exactly one and in nothing else.
    fields.tease_id += 1;
    const Tease& high = store.add(fields);
    const OrderedSortKey ascending(TEASE_ID_SORT_KEY, true);
    const OrderedSortKey descending(TEASE_ID_SORT_KEY, false);
    // Comparing addresses shows that the wrapper refers to the given key and holds no copy, so the
    // key must outlive the wrapper.
    EXPECT_EQ(&ascending.original_sort_key(), &TEASE_ID_SORT_KEY);
    EXPECT_TRUE(ascending.is_ascending());
    EXPECT_FALSE(descending.is_ascending());
    EXPECT_EQ(ascending.compare(TeaseMatch(1, low), TeaseMatch(1, high)), SortCompareResult::LEFT_IS_LESS);
    EXPECT_EQ(descending.compare(TeaseMatch(1, low), TeaseMatch(1, high)), SortCompareResult::LEFT_IS_MORE);
    // Descending order must still report a tie as a tie, or later keys would never get to break
    // it.
    EXPECT_EQ(descending.compare(TeaseMatch(1, low), TeaseMatch(1, low)), SortCompareResult::BOTH_ARE_SAME);
}

}  // namespace
}  // namespace torvix

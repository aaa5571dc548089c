/*
 * Sorts small lists of matches and compares the resulting order of tease ids. The keys passed to
 * sort decide first, and the default keys given to the sorter's constructor settle what is still
 * tied. The tests also check that the result is renumbered from 1, that the input list is left as
 * it was, and that full ties keep their input order.
 */
#include "client/util/tease_match_sorter.hpp"

#include <gtest/gtest.h>

#include "client/output/output_test_support.hpp"

namespace torvix {
namespace {

using output_test::example_fields;
using output_test::TeaseStore;

class TeaseMatchSorterTest : public ::testing::Test {
protected:
    // Stores a tease that differs from the others just in these four values; the day falls in
    // March 2021. The matches refer to the stored tease, so the store has to live as long as they
    // do.
    const Tease& tease(std::int64_t id, std::string title, TeaseType type, int day) {
        TeaseFields fields = example_fields();
        fields.tease_id = id;
        fields.title = std::move(title);
        fields.tease_type = type;
        fields.date = std::chrono::year{2021} / 3 / day;
        return store.add(fields);
    }
    static std::vector<std::int64_t> ids(const std::vector<TeaseMatch>& matches) {
        std::vector<std::int64_t> result;
        for (const TeaseMatch& match : matches) result.push_back(match.tease().tease_id());
        return result;
    }

    TeaseStore store;
    const TeaseMatchSorter sorter{default_sort_keys()};
};

TEST_F(TeaseMatchSorterTest, EmptyInputGivesAnEmptyList) {
    EXPECT_TRUE(sorter.sort({}, {}).empty());
}

// Day 9 puts id 2 first. Ids 1 and 3 share day 5, so the higher id goes ahead, giving 2, 3, 1.
TEST_F(TeaseMatchSorterTest, DefaultsAreNewestFirstThenHighestIdFirst) {
    const std::vector<TeaseMatch> matches{TeaseMatch(1, tease(1, "a", TeaseType::REGULAR, 5)),
                                          TeaseMatch(2, tease(2, "b", TeaseType::REGULAR, 9)),
                                          TeaseMatch(3, tease(3, "c", TeaseType::REGULAR, 5))};
    EXPECT_EQ(ids(sorter.sort(matches, {})), (std::vector<std::int64_t>{2, 3, 1}));
}

// The first characters compare as Z (5A), a (61), then the accented E, whose UTF-8 form starts
// with C3.
TEST_F(TeaseMatchSorterTest, TitleAscendingIsCaseSensitiveByCodePoint) {
    const std::vector<TeaseMatch> matches{TeaseMatch(1, tease(1, "Élan", TeaseType::REGULAR, 1)),
                                          TeaseMatch(2, tease(2, "apple", TeaseType::REGULAR, 1)),
                                          TeaseMatch(3, tease(3, "Zebra", TeaseType::REGULAR, 1))};
    const std::vector<OrderedSortKey> keys{OrderedSortKey(TITLE_SORT_KEY, true)};
    EXPECT_EQ(ids(sorter.sort(matches, keys)), (std::vector<std::int64_t>{3, 2, 1}));
}

// Ascending gives audio, EOS, NYX, regular. Within audio, id 5 leads by its later day, then 6
// before 2 by id. Descending reverses the groups but keeps 5, 6, 2 inside audio, since the
// direction belongs to the type key alone.
TEST_F(TeaseMatchSorterTest, TypeDirectionDoesNotChangeTheDefaults) {
    const std::vector<TeaseMatch> matches{
        TeaseMatch(1, tease(1, "", TeaseType::REGULAR, 1)), TeaseMatch(2, tease(2, "", TeaseType::AUDIO, 1)),
        TeaseMatch(3, tease(3, "", TeaseType::NYX, 1)),     TeaseMatch(4, tease(4, "", TeaseType::EOS, 1)),
        TeaseMatch(5, tease(5, "", TeaseType::AUDIO, 2)),   TeaseMatch(6, tease(6, "", TeaseType::AUDIO, 1))};
    const std::vector<OrderedSortKey> ascending{OrderedSortKey(TYPE_SORT_KEY, true)};
    const std::vector<OrderedSortKey> descending{OrderedSortKey(TYPE_SORT_KEY, false)};
    EXPECT_EQ(ids(sorter.sort(matches, ascending)), (std::vector<std::int64_t>{5, 6, 2, 4, 3, 1}));
    EXPECT_EQ(ids(sorter.sort(matches, descending)), (std::vector<std::int64_t>{1, 3, 4, 5, 6, 2}));
}

TEST_F(TeaseMatchSorterTest, RenumbersAndKeepsTheInputAndFieldMatches) {
    const Tease& first = tease(1, "", TeaseType::REGULAR, 1);
    const std::vector<TeaseMatch> matches{TeaseMatch(5, first, output_test::three_hits(first)),
                                          TeaseMatch(2, tease(2, "", TeaseType::REGULAR, 2)),
                                          TeaseMatch(9, tease(3, "", TeaseType::REGULAR, 3))};
    const std::vector<TeaseMatch> sorted = sorter.sort(matches, {});
    // Stops the test here on a wrong size, because the lines below index the list.
    ASSERT_EQ(sorted.size(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(sorted[static_cast<std::size_t>(i)].index_of_match(), i + 1);
    // The oldest tease ends up last. It is the same object, not a copy, and brings its field
    // matches along with its new index 3.
    EXPECT_EQ(&sorted[2].tease(), &first);
    EXPECT_EQ(sorted[2].list_of_field_matches(), matches[0].list_of_field_matches());
    EXPECT_EQ(matches[0].index_of_match(), 5) << "the input is not changed";
}

// With no default keys the equal titles leave full ties, so the sort has to be stable. The usual
// defaults would give 5, 3, 7 by date. The descending key also shows that ties are not turned
// round.
TEST_F(TeaseMatchSorterTest, EqualMatchesKeepTheirInputOrder) {
    const TeaseMatchSorter no_defaults{{}};
    const std::vector<TeaseMatch> matches{TeaseMatch(1, tease(7, "same", TeaseType::REGULAR, 1)),
                                          TeaseMatch(2, tease(3, "same", TeaseType::REGULAR, 2)),
                                          TeaseMatch(3, tease(5, "same", TeaseType::REGULAR, 3))};
    const std::vector<OrderedSortKey> keys{OrderedSortKey(TITLE_SORT_KEY, false)};
    EXPECT_EQ(ids(no_defaults.sort(matches, keys)), (std::vector<std::int64_t>{7, 3, 5}));
}

}  // namespace
}  // namespace torvix

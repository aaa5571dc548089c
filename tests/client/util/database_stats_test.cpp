/*
 * Checks the catalogue statistics against small hand-made catalogues whose totals can be worked
 * out on paper. Each test writes its teases as short rows, make_teases turns them into real Tease
 * objects, and the results are compared as tallies or, through ids, as lists of tease ids. The
 * tests pin down which figures leave out deleted teases and unknown authors, and how ties are
 * ordered. Row order matters throughout, because it is the catalogue order that ties fall back on.
 */
#include "client/util/database_stats.hpp"

#include <gtest/gtest.h>

#include <deque>
#include <memory>

namespace torvix {
namespace {

// Rows are filled by position, so a test has to give every field up to the last one it needs.
// Moving or inserting a field silently changes the meaning of the existing rows.
struct TeaseRow {
    std::int64_t id;
    std::string author;
    int day = 1;
    std::vector<std::string> tags = {};
    std::int64_t words = 0;
    bool deleted = false;
    std::int64_t unique_images = 0;
    std::int64_t images = 0;
};

std::vector<Tease> make_teases(const std::vector<TeaseRow>& rows) {
    std::vector<Tease> teases;
    for (const TeaseRow& row : rows) {
        TeaseFields fields;
        fields.tease_id = row.id;
        // Every row gets an Author object of its own, built with a different number: Ann's rows 1
        // and 3 use 10 and 30. Tallies that join them must therefore go by name.
        fields.author = std::make_shared<const Author>(row.id * 10, row.author, false);
        // All dates fall in January 2020, so `day` must lie between 1 and 31 to give a valid date.
        fields.date = std::chrono::year{2020} / 1 / row.day;
        fields.list_of_tags = row.tags;
        fields.word_count = row.words;
        fields.is_deleted = row.deleted;
        fields.count_of_unique_images = row.unique_images;
        fields.count_of_images = row.images;
        // The audio counts repeat the image counts, which lets one expected list serve both media
        // orderings.
        fields.count_of_unique_audio = row.unique_images;
        fields.count_of_audio = row.images;
        teases.emplace_back(std::move(fields));
    }
    return teases;
}

// Reduces the pointers to ids, which makes order easy to compare. The teases pointed to must still
// be alive.
std::vector<std::int64_t> ids(const std::vector<const Tease*>& teases) {
    std::vector<std::int64_t> result;
    for (const Tease* tease : teases) result.push_back(tease->tease_id());
    return result;
}

TEST(DatabaseStatsTest, EmptyCatalogueHasZeroCountsAndNoDates) {
    const DatabaseStats stats({});
    EXPECT_EQ(stats.number_of_teases(), 0u);
    // Without teases there is no date to report, so the result is an empty optional and not some
    // default day.
    EXPECT_FALSE(stats.newest_tease_date());
    EXPECT_FALSE(stats.oldest_tease_date());
    EXPECT_EQ(stats.count_of_deleted_teases(), 0);
    EXPECT_EQ(stats.count_of_missing_authors(), 0);
    EXPECT_EQ(stats.total_count_of_words(), 0);
    EXPECT_EQ(stats.count_of_totm_winners(), 0);
    EXPECT_EQ(stats.count_of_totm_nominees(), 0);
    EXPECT_TRUE(stats.map_of_tag_to_occurrence_count().empty());
    EXPECT_TRUE(stats.map_of_author_to_tease_count().empty());
    EXPECT_TRUE(stats.list_of_teases_by_decreasing_image_count().empty());
    EXPECT_TRUE(top_counts(stats.map_of_author_to_word_count(), 100).empty());
}

// The total is 10 + 5 + 7 + 100 = 122, and Ann's two teases add up to 17. The empty author name
// marks tease 4 as having no known author, so it appears in no author tally.
TEST(DatabaseStatsTest, AuthorsWithTheSameNameAreOneAuthorAndUnknownAuthorsAreLeftOut) {
    const auto teases = make_teases({{1, "Ann", 1, {}, 10},
                                     {2, "Bob", 1, {}, 5},
                                     {3, "Ann", 1, {}, 7},
                                     {4, "", 1, {}, 100},
                                     {5, "Cid", 1, {}, 1000, true}});
    const DatabaseStats stats(teases);
    const OrderedTally<std::int64_t> expected_teases{{"Ann", 2}, {"Bob", 1}};
    EXPECT_EQ(stats.map_of_author_to_tease_count(), expected_teases);
    EXPECT_EQ(stats.count_of_missing_authors(), 1);
    // The unknown author's words count in the total, the deleted tease's nowhere.
    EXPECT_EQ(stats.total_count_of_words(), 122);
    const OrderedTally<std::int64_t> expected_words{{"Ann", 17}, {"Bob", 5}};
    EXPECT_EQ(stats.map_of_author_to_word_count(), expected_words);
    EXPECT_EQ(stats.count_of_deleted_teases(), 1);
}

// This ranking keeps deleted teases, unlike the word totals. Teases 1 and 3 tie at 10 words and
// stay in catalogue order, so a limit of 2 cuts off tease 3.
TEST(DatabaseStatsTest, DeletedTeaseHeadsTheWordRankingOfAllTeases) {
    const auto teases = make_teases({{1, "Ann", 1, {}, 10}, {2, "Bob", 1, {}, 900, true}, {3, "Cid", 1, {}, 10}});
    EXPECT_EQ(ids(teases_by_decreasing_word_count(teases, 100)), (std::vector<std::int64_t>{2, 1, 3}));
    EXPECT_EQ(ids(teases_by_decreasing_word_count(teases, 2)), (std::vector<std::int64_t>{2, 1}));
}

// The newest date belongs to the deleted tease; without it the answer would be day 5, not day 9.
TEST(DatabaseStatsTest, DatesSpanAllTeasesDeletedIncluded) {
    const auto teases = make_teases({{1, "A", 5}, {2, "A", 9, {}, 0, true}, {3, "A", 2}});
    const DatabaseStats stats(teases);
    EXPECT_EQ(stats.newest_tease_date(), std::chrono::year{2020} / 1 / 9);
    EXPECT_EQ(stats.oldest_tease_date(), std::chrono::year{2020} / 1 / 2);
}

// A tag listed twice on one tease counts twice, which is how "b" reaches 2 from tease 1 alone,
// while "a" gets there from two teases. "z" is missing because its only tease is deleted.
TEST(DatabaseStatsTest, TagsCountEveryListingInOrderOfFirstAppearance) {
    const auto teases =
        make_teases({{1, "A", 1, {"b", "a", "b"}}, {2, "A", 1, {"c", "a"}}, {3, "A", 1, {"z"}, 0, true}});
    const DatabaseStats stats(teases);
    const OrderedTally<std::int64_t> expected{{"b", 2}, {"a", 2}, {"c", 1}};
    EXPECT_EQ(stats.map_of_tag_to_occurrence_count(), expected);
    // Ties keep the order of first appearance.
    const std::vector<std::pair<std::string, std::int64_t>> top{{"b", 2}, {"a", 2}};
    EXPECT_EQ(top_counts(stats.map_of_tag_to_occurrence_count(), 2), top);
}

TEST(DatabaseStatsTest, TeaseOfTheMonthTallies) {
    const auto teases = make_teases({{1, "Ann", 1, {"totm"}},
                                     {2, "Ann", 1, {"totm-nominee"}},
                                     {3, "Bob", 1, {"totm-nominee"}},
                                     {4, "Bob", 1, {"totm-nominee"}},
                                     {5, "Cid", 1, {"totm", "totm-nominee"}},
                                     {6, "", 1, {"totm"}},
                                     {7, "Dee", 1, {"totm"}, 0, true}});
    const DatabaseStats stats(teases);
    // A winner that also carries the nominee tag counts as a winner only.
    EXPECT_EQ(stats.count_of_totm_winners(), 3);
    EXPECT_EQ(stats.count_of_totm_nominees(), 3);
    const auto& tally = stats.map_of_author_to_totm_stats();
    // Ann, Bob and Cid, in order of first appearance, so index 1 is Bob. Tease 6 has no author to
    // be listed under.
    ASSERT_EQ(tally.size(), 3u);
    EXPECT_EQ(tally[1].second.author_name, "Bob");
    EXPECT_EQ(tally[1].second.nominations, 2);
    // Bob has nominations but no win: not an award winner.
    const std::vector<TotmStats> winners = award_winners(tally);
    ASSERT_EQ(winners.size(), 2u);
    EXPECT_EQ(winners[0].author_name, "Ann");
    EXPECT_EQ(winners[0].nominations, 1);
    EXPECT_EQ(winners[1].author_name, "Cid");
}

// Tease 2 leads with 3 unique files although its total of 3 is the lowest. Among those with 2
// unique files, the total of 9 puts tease 3 ahead, and 1 and 5 tie completely. Tease 4 would lead
// with 50 but is deleted.
TEST(DatabaseStatsTest, MediaOrderingsUseUniqueThenTotalCountsAndKeepCatalogueOrderOnTies) {
    const auto teases = make_teases({{1, "A", 1, {}, 0, false, 2, 5},
                                     {2, "A", 1, {}, 0, false, 3, 3},
                                     {3, "A", 1, {}, 0, false, 2, 9},
                                     {4, "A", 1, {}, 0, true, 50, 50},
                                     {5, "A", 1, {}, 0, false, 2, 5}});
    const DatabaseStats stats(teases);
    const std::vector<std::int64_t> expected{2, 3, 1, 5};
    EXPECT_EQ(ids(stats.list_of_teases_by_decreasing_image_count()), expected);
    EXPECT_EQ(ids(stats.list_of_teases_by_decreasing_audio_count()), expected);
}

}  // namespace
}  // namespace torvix

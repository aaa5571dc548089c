/*
 * Checks that lower-cased texts are made once per tease, belong to one particular catalogue, and
 * keep page searches separate. The first and last tests compare the returned pointers as well as
 * the texts, because a repeated request, even from another thread, has to yield the same object.
 * The page test runs a condition through the cache and compares its spans with those from
 * lower-casing and searching each page by itself.
 */
#include "client/query/lower_cased_text_cache.hpp"

#include <gtest/gtest.h>

#include <thread>

#include "client/query/field_list_compare.hpp"
#include "client/query/text_search.hpp"
#include "query_test_catalogue.hpp"

namespace torvix {
namespace {

// Ids start at 1 while titles count from 0, so teases[1] has id 2 and the title "Title ÄÖ 1". The
// umlauts make sure that lower-casing goes beyond ASCII.
std::vector<Tease> mixed_case_catalogue(std::size_t size) {
    std::vector<Tease> teases;
    for (std::size_t i = 0; i < size; ++i) {
        auto fields = query_test::tease_fields(static_cast<std::int64_t>(i + 1));
        fields.title = "Title ÄÖ " + std::to_string(i);
        fields.list_of_tags = {"Tag", "ÜBER"};
        fields.list_of_pages = query_test::pages({"Page One", "PAGE Two"});
        teases.emplace_back(std::move(fields));
    }
    return teases;
}

TEST(LowerCasedTextCacheTest, MakesEachTeasesTextsOnceAndOnlyForItsCatalogue) {
    const auto teases = mixed_case_catalogue(3);
    const LowerCasedTextCache cache(teases);
    const auto* fields = cache.try_get_fields(teases[1]);
    ASSERT_NE(fields, nullptr);
    EXPECT_EQ(fields->title, "title äö 1");
    EXPECT_EQ(fields->author_name, "some author");
    EXPECT_EQ(fields->list_of_tags, (std::vector<std::string>{"tag", "über"}));
    // Compares addresses, not contents: the second request must return the object made by the
    // first.
    EXPECT_EQ(cache.try_get_fields(teases[1]), fields);

    const auto other = mixed_case_catalogue(1);
    // other[0] is built with the same id and texts as teases[0], so a lookup by id or content
    // would find it. Only membership of the cached catalogue counts.
    EXPECT_EQ(cache.try_get_fields(other[0]), nullptr);
    EXPECT_TRUE(cache.is_for(teases));
    EXPECT_FALSE(cache.is_for(other));
    // A span that starts at the same tease but is shorter does not count as the same catalogue.
    EXPECT_FALSE(cache.is_for(std::span<const Tease>(teases).first(2)));
}

// Page texts are searched as they are, page by page: each page must get the spans of its own
// lower-cased text, including empty pages and code points whose lower-casing changes their
// length or leaves ASCII.
TEST(LowerCasedTextCacheTest, PageSearchesKeepEachPageApart) {
    const std::vector<std::string> texts{"", "Page ONE", "\u0130STANBUL \u1E9E", "", "\u03A9mega \U0001F600 X\nY", ""};
    auto fields = query_test::tease_fields(1);
    fields.list_of_pages = query_test::pages(texts);
    const std::vector<Tease> teases{Tease(std::move(fields))};
    const LowerCasedTextCache cache(teases);
    for (const std::string needle : {"e", "i", "\u00df", "\U0001F600 x", "o"}) {
        const FieldPageListContains condition(needle);
        QueryResources resources(&cache);
        MatchResultStack stack(resources);
        condition.perform_query(stack, teases[0]);
        ASSERT_EQ(stack.size(), 1U);
        const auto result = stack.pop();
        ListOfFieldMatches expected;
        // The expected result is built without the cache, one page at a time, so an error in the
        // cached path cannot hide in both sides.
        const LiteralSearcher searcher(lower_case_text(needle));
        for (std::size_t i = 0; i < texts.size(); ++i) {
            std::vector<Indices> spans;
            if (searcher.find_all(lower_case_text(texts[i]), spans)) {
                expected.push_back(std::make_shared<FieldPageListMatch>(teases[0].list_of_pages()[i],
                                                                        static_cast<int>(i), std::move(spans)));
            }
        }
        ASSERT_EQ(result->is_match(), !expected.empty()) << needle;
        // The casts below are valid only for a true result, so a needle without matches ends here.
        if (!result->is_match()) continue;
        const auto& found = static_cast<const TrueMatchResult&>(*result).list_of_field_matches();
        // Has to stop the test on a mismatch, because the loop indexes both lists by the same
        // position.
        ASSERT_EQ(found.size(), expected.size()) << needle;
        for (std::size_t m = 0; m < found.size(); ++m) {
            const auto& page_match = static_cast<const FieldPageListMatch&>(*found[m]);
            const auto& expected_match = static_cast<const FieldPageListMatch&>(*expected[m]);
            // The match must refer to the page held by the tease itself, so the addresses are
            // compared.
            EXPECT_EQ(&page_match.page(), &expected_match.page()) << needle;
            EXPECT_EQ(page_match.index_of_page(), expected_match.index_of_page()) << needle;
            EXPECT_EQ(page_match.list_of_indices(), expected_match.list_of_indices()) << needle;
        }
    }
}

TEST(LowerCasedTextCacheTest, ThreadsAskingAtOnceShareOneCopy) {
    const auto teases = mixed_case_catalogue(200);
    const LowerCasedTextCache cache(teases);
    // One list per thread, all created before the threads start, so the threads write without a
    // lock and the outer vector never moves.
    std::vector<std::vector<const LowerCasedFields*>> seen(4);
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < seen.size(); ++t) {
        // t is captured by value because the loop changes it while earlier threads may still be
        // running.
        threads.emplace_back([&, t] {
            for (const auto& tease : teases) seen[t].push_back(cache.try_get_fields(tease));
        });
    }
    // The lists may be read only after every thread has been joined.
    for (auto& thread : threads) thread.join();
    // Equal pointers at each position show that no thread received a copy of its own.
    for (std::size_t t = 1; t < seen.size(); ++t) EXPECT_EQ(seen[t], seen[0]);
    EXPECT_EQ(seen[0][199]->list_of_tags, (std::vector<std::string>{"tag", "\u00fcber"}));
}

}  // namespace
}  // namespace torvix

#include "client/query/lower_cased_text_cache.hpp"

#include <gtest/gtest.h>

#include <thread>

#include "client/query/text_search.hpp"
#include "query_test_catalogue.hpp"

namespace torvix {
namespace {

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
    EXPECT_EQ(cache.try_get_fields(teases[1]), fields);
    const auto* pages = cache.try_get_page_texts(teases[2]);
    ASSERT_NE(pages, nullptr);
    EXPECT_EQ(pages->to_vector(), (std::vector<std::string>{"page one", "page two"}));

    const auto other = mixed_case_catalogue(1);
    EXPECT_EQ(cache.try_get_fields(other[0]), nullptr);
    EXPECT_EQ(cache.try_get_page_texts(other[0]), nullptr);
    EXPECT_TRUE(cache.is_for(teases));
    EXPECT_FALSE(cache.is_for(other));
    EXPECT_FALSE(cache.is_for(std::span<const Tease>(teases).first(2)));
}

// The pages are kept in one block: each must still read back as its own lower-cased text,
// including empty pages and code points that lengthen when lower-cased.
TEST(LowerCasedTextCacheTest, PageTextsKeepEachPageApart) {
    const std::vector<std::string> texts{"", "Page ONE", "\u0130STANBUL \u1E9E", "", "\u03A9mega \U0001F600 X\nY", ""};
    auto fields = query_test::tease_fields(1);
    fields.list_of_pages = query_test::pages(texts);
    const Tease tease(std::move(fields));
    const LowerCasedPageTexts lowered(tease);
    ASSERT_EQ(lowered.size(), texts.size());
    std::vector<std::string> expected;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        EXPECT_EQ(lowered[i], lower_case_text(texts[i])) << i;
        expected.push_back(lower_case_text(texts[i]));
    }
    EXPECT_EQ(lowered.to_vector(), expected);
    EXPECT_EQ(lowered[1], "page one");
    EXPECT_TRUE(LowerCasedPageTexts().empty());
}

TEST(LowerCasedTextCacheTest, ThreadsAskingAtOnceShareOneCopy) {
    const auto teases = mixed_case_catalogue(200);
    const LowerCasedTextCache cache(teases);
    std::vector<std::vector<const LowerCasedPageTexts*>> seen(4);
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < seen.size(); ++t) {
        threads.emplace_back([&, t] {
            for (const auto& tease : teases) seen[t].push_back(cache.try_get_page_texts(tease));
        });
    }
    for (auto& thread : threads) thread.join();
    for (std::size_t t = 1; t < seen.size(); ++t) EXPECT_EQ(seen[t], seen[0]);
    EXPECT_EQ(seen[0][199]->to_vector(), (std::vector<std::string>{"page one", "page two"}));
}

}  // namespace
}  // namespace torvix

#include "client/query/lower_cased_text_cache.hpp"

#include <gtest/gtest.h>

#include <thread>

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
    EXPECT_EQ(*pages, (std::vector<std::string>{"page one", "page two"}));

    const auto other = mixed_case_catalogue(1);
    EXPECT_EQ(cache.try_get_fields(other[0]), nullptr);
    EXPECT_EQ(cache.try_get_page_texts(other[0]), nullptr);
    EXPECT_TRUE(cache.is_for(teases));
    EXPECT_FALSE(cache.is_for(other));
    EXPECT_FALSE(cache.is_for(std::span<const Tease>(teases).first(2)));
}

TEST(LowerCasedTextCacheTest, ThreadsAskingAtOnceShareOneCopy) {
    const auto teases = mixed_case_catalogue(200);
    const LowerCasedTextCache cache(teases);
    std::vector<std::vector<const std::vector<std::string>*>> seen(4);
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < seen.size(); ++t) {
        threads.emplace_back([&, t] {
            for (const auto& tease : teases) seen[t].push_back(cache.try_get_page_texts(tease));
        });
    }
    for (auto& thread : threads) thread.join();
    for (std::size_t t = 1; t < seen.size(); ++t) EXPECT_EQ(seen[t], seen[0]);
    EXPECT_EQ(*seen[0][199], (std::vector<std::string>{"page one", "page two"}));
}

}  // namespace
}  // namespace torvix

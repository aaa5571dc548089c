/*
 * Checks who owns the page texts of a TeasePageList and where they live. The pages are views into
 * one block belonging to the list, so a move must leave every address unchanged, while a copy
 * needs a new block with pages pointing into it. The first three tests run over the same LISTS,
 * comparing contents by value and text_addresses by location; the last one covers the builder.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/database/tease.hpp"

namespace torvix {
namespace {

// The texts are copied into strings, so the result stays usable after the list is destroyed, which
// the copy test relies on.
std::vector<std::pair<std::string, std::string>> contents(const TeasePageList& pages) {
    std::vector<std::pair<std::string, std::string>> result;
    for (const TeasePage& page : pages) result.emplace_back(page.page_ref(), page.text());
    return result;
}

std::vector<const char*> text_addresses(const TeasePageList& pages) {
    std::vector<const char*> result;
    for (const TeasePage& page : pages) result.push_back(page.text().data());
    return result;
}

// Must stay above LISTS, which uses it during initialisation; objects in one source file are
// initialised in the order they are defined.
const std::string LONG_TEXT(100000, 'x');

// Tiny lists too: a block short enough to live inside a string object must not move with it.
const std::vector<std::vector<TeasePageText>> LISTS{
    {},
    {{"", ""}},
    {{"a", "b"}},
    {{"start", "Hello"}, {"", ""}, {"end", std::string_view("nul\0inside", 10)}},
    {{"big", LONG_TEXT}, {"after", "ß"}},
};

TEST(TeasePageListTest, PagesViewTheirTextsInOrderInOneBlock) {
    for (const auto& list : LISTS) {
        const TeasePageList pages(list);
        ASSERT_EQ(pages.size(), list.size());
        EXPECT_EQ(pages.empty(), list.empty());
        std::string block;
        for (std::size_t i = 0; i < list.size(); ++i) {
            EXPECT_EQ(pages[i].page_ref(), list[i].page_ref);
            // The entry with an explicit length of 10 contains a NUL after "nul". It matches only
            // if lengths are carried along and nothing stops at the NUL.
            EXPECT_EQ(pages[i].text(), list[i].text);
            block += list[i].page_ref;
            block += list[i].text;
        }
        EXPECT_EQ(pages.text_block(), block);
        if (!pages.empty()) {
            EXPECT_EQ(pages.at(0).page_ref().data(), pages.text_block().data());
        }
    }
}

TEST(TeasePageListTest, MovingKeepsEveryPageWhereItWas) {
    for (const auto& list : LISTS) {
        TeasePageList pages(list);
        // The address of the page array itself is tracked too, so a move that rebuilt the pages
        // would be noticed.
        const TeasePage* first_page = pages.data();
        const std::vector<const char*> addresses = text_addresses(pages);
        TeasePageList moved(std::move(pages));
        EXPECT_EQ(moved.data(), first_page);
        EXPECT_EQ(text_addresses(moved), addresses);

        // The same through a tease, as a vector of teases growing moves them.
        TeaseFields fields;
        fields.author = std::make_shared<const Author>(1, "A", false);
        fields.list_of_pages = std::move(moved);
        std::vector<Tease> teases;
        teases.emplace_back(std::move(fields));
        // Growing past capacity relocates the first tease several times. A vector moves elements
        // only if their move constructor cannot throw and otherwise copies them, which would
        // change the addresses checked below.
        for (int i = 0; i < 20; ++i) teases.emplace_back(teases.front());
        EXPECT_EQ(teases.front().list_of_pages().data(), first_page);
        EXPECT_EQ(text_addresses(teases.front().list_of_pages()), addresses);
        EXPECT_EQ(contents(teases.front().list_of_pages()), contents(TeasePageList(list)));
    }
}

TEST(TeasePageListTest, ACopyHasABlockOfItsOwn) {
    for (const auto& list : LISTS) {
        // Held by pointer so that it can be destroyed before the copies are read: a copy still
        // viewing the original's block would then be left dangling.
        auto original = std::make_unique<TeasePageList>(list);
        TeasePageList copy(*original);
        TeasePageList assigned;
        assigned = *original;
        if (!list.empty()) {
            // This also applies to the list whose single page is empty: even without any text, the
            // copy's block must start elsewhere.
            EXPECT_NE(copy.text_block().data(), original->text_block().data());
            EXPECT_NE(assigned.text_block().data(), original->text_block().data());
        }
        const auto expected = contents(*original);
        original.reset();
        EXPECT_EQ(contents(copy), expected);
        EXPECT_EQ(contents(assigned), expected);
        const TeasePageList& same = assigned;
        // Self-assignment must not release the block before reading from it.
        assigned = same;
        EXPECT_EQ(contents(assigned), expected);
    }
}

TEST(TeasePageListTest, BuilderAppendsTextsAndStartsAfreshAfterEachList) {
    TeasePageListBuilder builder;
    builder.reserve(2, 1000);  // far more than needed: the list gives the rest back
    // The callback appends straight to the string it is given, and whatever it adds becomes the
    // page's text: two appends, one page.
    builder.add("one", [](std::string& out) { out += "written "; out += "in place"; });
    builder.add("two", "plain");
    const TeasePageList first = builder.build();
    EXPECT_EQ(contents(first), (std::vector<std::pair<std::string, std::string>>{{"one", "written in place"},
                                                                                  {"two", "plain"}}));
    builder.add("three", "");
    const TeasePageList second = builder.build();
    EXPECT_EQ(contents(second), (std::vector<std::pair<std::string, std::string>>{{"three", ""}}));
    // Reusing the builder must not disturb a list it has already handed out.
    EXPECT_EQ(contents(first).size(), 2u);
    EXPECT_TRUE(builder.build().empty());
}

}  // namespace
}  // namespace torvix

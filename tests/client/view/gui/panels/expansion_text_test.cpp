/*
 * Checks how the longest run without spaces is measured and how ExpansionText picks its wrap mode
 * from the text it shows. The cases sit on both sides of LONGEST_WRAPPED_WORD.
 */
#include "client/view/gui/panels/expansion_text.hpp"

#include <gtest/gtest.h>

#include <string>

namespace torvix {
namespace {

TEST(LongestRunWithoutSpaces, RunsEndAtSpacesTabsAndLineFeeds) {
    struct Case {
        const char* text;
        std::size_t longest;
    };
    // In the third case "contains" is the longest run, at 8; brackets count like letters, so 4 + 1
    // + 4 gives 9.
    const Case cases[] = {{"", 0}, {"   ", 0}, {"title contains cat", 8}, {"((((a))))", 9}, {"ab\tcdef\nxyz", 4}};
    for (const Case& c : cases) EXPECT_EQ(longest_run_without_spaces(c.text), c.longest) << c.text;
}

TEST(ExpansionText, AGiantWordIsBrokenAnywhereAndOrdinaryTextBetweenWords) {
    ExpansionText text(WrappedTextOptions{.max_line_count = 5, .multi_line = true, .read_only = true});
    text.resize(300, 100);
    struct Case {
        std::string text;
        QTextOption::WrapMode mode;
    };
    const Case cases[] = {
        {"title contains cat or title contains dog", QTextOption::WrapAtWordBoundaryOrAnywhere},
        {"title contains " + std::string(ExpansionText::LONGEST_WRAPPED_WORD + 1, 'x'), QTextOption::WrapAnywhere},
        {std::string(ExpansionText::LONGEST_WRAPPED_WORD, '('), QTextOption::WrapAtWordBoundaryOrAnywhere},
    };
    // One widget shows the cases in turn, so the last one also proves that the mode returns to
    // word boundaries after a giant word. A run of exactly the limit still wraps there; one more
    // character switches it.
    for (const Case& c : cases) {
        text.show_text(c.text);
        EXPECT_EQ(text.wordWrapMode(), c.mode) << c.text.size();
        EXPECT_EQ(text.get_text(), c.text);
    }
}

}  // namespace
}  // namespace torvix

/*
 * Runs a table of command lines through split_shell_words and compares the word lists, then feeds
 * it unterminated inputs that must throw ShellWordsError with an exact message. Each row is traced
 * by its own text, so a failure names its row while the others still run.
 */
#include "client/util/shell_words.hpp"

#include <gtest/gtest.h>

namespace torvix {
namespace {

struct SplitCase {
    const char* text;
    std::vector<std::string> words;
};

// A backslash is literal in single quotes. In double quotes it escapes a quote, backslash, dollar
// or backquote, so \n keeps both characters, while backslash plus newline vanishes. Touching
// pieces join into one word, and a lone empty pair of quotes yields an empty word.
TEST(ShellWordsTest, SplitsByPosixQuotingRules) {
    const std::vector<SplitCase> cases{
        {"", {}},
        {" \t\n ", {}},
        {"viewer", {"viewer"}},
        {"  viewer   --new-tab\thttps://x/y?a=1&b=2  ", {"viewer", "--new-tab", "https://x/y?a=1&b=2"}},
        {"'a b' c", {"a b", "c"}},
        {"'a \\ \" $x' b", {"a \\ \" $x", "b"}},
        {"\"a b\" c", {"a b", "c"}},
        {R"("a\"b\\c\$d\`e")", {"a\"b\\c$d`e"}},
        {R"("a\nb\'c")", {"a\\nb\\'c"}},
        {"\"line\\\nfeed\"", {"linefeed"}},
        {"\"two\nlines\"", {"two\nlines"}},
        {R"(a\ b c)", {"a b", "c"}},
        {R"(\'quoted\')", {"'quoted'"}},
        {R"(\"x\")", {"\"x\""}},
        {"one\\\ntwo", {"onetwo"}},
        {"pre'fix 'and\" more\"post", {"prefix and morepost"}},
        {"'' \"\" x", {"", "", "x"}},
        {"a''b", {"ab"}},
        {"#not-a-comment $HOME", {"#not-a-comment", "$HOME"}},
        {"firefox '/tmp/my summary.html'", {"firefox", "/tmp/my summary.html"}},
        {"caf\xc3\xa9 '\xe2\x82\xac'", {"caf\xc3\xa9", "\xe2\x82\xac"}},
    };
    for (const SplitCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(split_shell_words(c.text), c.words);
    }
}

struct FailCase {
    const char* text;
    const char* reason;
};

TEST(ShellWordsTest, UnclosedQuotesAndTrailingBackslashFail) {
    const std::vector<FailCase> cases{
        {"open 'abc", "No closing quotation"},      {"open \"abc", "No closing quotation"},
        {"open \"abc\\\"", "No closing quotation"}, {"'", "No closing quotation"},
        {"open abc\\", "No escaped character"},
    };
    for (const FailCase& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            split_shell_words(c.text);
            // Reached when the call returns normally; without it a missing exception would pass
            // unnoticed.
            ADD_FAILURE() << "no error";
        } catch (const ShellWordsError& error) {
            EXPECT_STREQ(error.what(), c.reason);
        }
    }
}

}  // namespace
}  // namespace torvix

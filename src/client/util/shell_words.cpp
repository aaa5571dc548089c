/*
 * Splits a command line into words in one pass from left to right. Plain, escaped and quoted
 * pieces are appended to the same word until an unquoted blank ends it, so a'b c'd gives the
 * single word ab cd. A quote left open, or a backslash with nothing after it, throws instead of
 * returning a partial list.
 */
#include "client/util/shell_words.hpp"

namespace torvix {

namespace {

bool is_blank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Inside double quotes a backslash before any other character is kept as text.
bool is_escapable_in_double_quotes(char c) {
    return c == '\\' || c == '"' || c == '$' || c == '`' || c == '\n';
}

}  // namespace

std::vector<std::string> split_shell_words(std::string_view text) {
    std::vector<std::string> words;
    std::string word;
    // A word can be empty ('' or ""), so its presence is kept apart from its text.
    bool in_word = false;
    std::size_t i = 0;
    const auto end_word = [&] {
        // Without the flag, a run of blanks would add empty words. The clear that follows gives
        // the moved-from string a known value again.
        if (in_word) words.push_back(std::move(word));
        word.clear();
        in_word = false;
    };
    while (i < text.size()) {
        const char c = text[i];
        if (is_blank(c)) {
            end_word();
            ++i;
        } else if (c == '\\') {
            if (i + 1 >= text.size()) throw ShellWordsError("No escaped character");
            // An escaped line feed adds nothing and does not start a word, so a line feed escaped
            // between a and b gives ab.
            if (text[i + 1] != '\n') {
                word += text[i + 1];
                in_word = true;
            }
            i += 2;
        } else if (c == '\'') {
            const std::size_t close = text.find('\'', i + 1);
            if (close == std::string_view::npos) throw ShellWordsError("No closing quotation");
            word.append(text.substr(i + 1, close - i - 1));
            in_word = true;
            i = close + 1;
        } else if (c == '"') {
            // Set at the opening quote, so that "" counts as a word even though no character
            // follows.
            in_word = true;
            ++i;
            while (true) {
                if (i >= text.size()) throw ShellWordsError("No closing quotation");
                const char d = text[i];
                if (d == '"') {
                    ++i;
                    break;
                }
                if (d == '\\' && i + 1 < text.size() && is_escapable_in_double_quotes(text[i + 1])) {
                    // The escaped line feed vanishes here too, while the other escapable
                    // characters lose only their backslash.
                    if (text[i + 1] != '\n') word += text[i + 1];
                    i += 2;
                } else {
                    word += d;
                    ++i;
                }
            }
        } else {
            word += c;
            in_word = true;
            ++i;
        }
    }
    // The last word has no blank after it to end it.
    end_word();
    return words;
}

}  // namespace torvix

/*
 * Turns marked-up text into a stream of callbacks: one for each paragraph that has words, followed
 * by one for each of its words. parse cuts the text into lines and hands them to parse_line, which
 * splits them at blanks and carries the paragraph type from line to line in paragraph_type_. For
 * the lines "* a", "b", an empty line and "c", the callbacks report a bulleted a, an indented b
 * and a plain c.
 */
#include "client/util/markdown_parser.hpp"

#include <string>
#include <utility>
#include <vector>

namespace torvix {
namespace {

bool is_blank(char c) {
    return c == ' ' || c == '\t';
}

// Length of the line break at `position`, 0 when there is none: LF, CR, CR LF, VT, FF, the ASCII
// separators and the Unicode next-line, line and paragraph separators.
std::size_t line_break_length(std::string_view text, std::size_t position) {
    const char c = text[position];
    // CR LF must count as one break. Taken as two, it would put an empty line between them and end
    // the current bullet after every line.
    if (c == '\r') return position + 1 < text.size() && text[position + 1] == '\n' ? 2 : 1;
    if (c == '\n' || c == '\v' || c == '\f' || (c >= '\x1c' && c <= '\x1e')) return 1;
    const std::string_view rest = text.substr(position);
    if (rest.starts_with("\xC2\x85")) return 2;
    if (rest.starts_with("\xE2\x80\xA8") || rest.starts_with("\xE2\x80\xA9")) return 3;
    return 0;
}

std::vector<std::string_view> split_words(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t position = 0;
    while (position < line.size()) {
        while (position < line.size() && is_blank(line[position])) ++position;
        const std::size_t start = position;
        while (position < line.size() && !is_blank(line[position])) ++position;
        // Blanks at the end of a line leave start equal to position, so they add no empty word.
        if (position > start) words.push_back(line.substr(start, position - start));
    }
    return words;
}

// Drops each backslash and keeps the character after it as it is; a final backslash is dropped.
std::string remove_escapes(std::string_view word) {
    std::string result;
    result.reserve(word.size());
    for (std::size_t i = 0; i < word.size(); ++i) {
        if (word[i] == '\\') {
            // Stepping onto the next character here copies it without testing it, so a doubled
            // backslash yields one backslash.
            if (++i == word.size()) break;
        }
        result.push_back(word[i]);
    }
    return result;
}

}  // namespace

MarkdownParser::MarkdownParser(NewParagraphCallback on_new_paragraph, WordCallback on_word)
    : on_new_paragraph_(std::move(on_new_paragraph)), on_word_(std::move(on_word)) {}

void MarkdownParser::parse(std::string_view text) {
    // The type left by an earlier text must not carry over, or a first line could come out as
    // indented.
    paragraph_type_ = ParagraphType::PLAIN;
    std::size_t line_start = 0;
    std::size_t position = 0;
    while (position < text.size()) {
        if (const std::size_t length = line_break_length(text, position); length > 0) {
            parse_line(text.substr(line_start, position - line_start));
            position += length;
            line_start = position;
        } else {
            ++position;
        }
    }
    // The last line may lack a line break. A text that ends in one has nothing left here.
    if (line_start < text.size()) parse_line(text.substr(line_start));
}

void MarkdownParser::parse_line(std::string_view line) {
    std::vector<std::string_view> words = split_words(line);
    if (words.empty()) {
        paragraph_type_ = ParagraphType::PLAIN;
        return;
    }
    std::size_t first = 0;
    // The test sees the raw word, before escapes are removed, so "\*" starts no bullet and is
    // reported as the plain word "*".
    if (words.front() == "*") {
        paragraph_type_ = ParagraphType::BULLETED;
        first = 1;
    } else if (paragraph_type_ == ParagraphType::BULLETED) {
        // Only the change from bulleted is needed here: an indented type stays as it is until a
        // blank line or a new "*".
        paragraph_type_ = ParagraphType::INDENTED;
    }
    for (std::size_t i = first; i < words.size(); ++i) {
        // Announcing the paragraph inside the loop means that a line holding only "*" reports
        // nothing, yet the next line still counts as its continuation.
        if (i == first) on_new_paragraph_(paragraph_type_);
        // The word is a temporary string, so the callback must copy the text if it wants to keep
        // it.
        on_word_(remove_escapes(words[i]));
    }
}

}  // namespace torvix

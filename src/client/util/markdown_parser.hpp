#pragma once

#include <functional>
#include <string_view>

namespace torvix {

enum class ParagraphType { PLAIN, INDENTED, BULLETED };

// Reads the light markup of release change logs: every line with words is a paragraph; a line
// whose first word is "*" starts a bulleted paragraph, and the lines after it up to a blank line
// continue that bullet as indented paragraphs. A backslash makes the next character literal.
class MarkdownParser {
public:
    using NewParagraphCallback = std::function<void(ParagraphType)>;
    using WordCallback = std::function<void(std::string_view)>;

    MarkdownParser(NewParagraphCallback on_new_paragraph, WordCallback on_word);

    // Each text starts as plain paragraphs.
    void parse(std::string_view text);

private:
    void parse_line(std::string_view line);

    NewParagraphCallback on_new_paragraph_;
    WordCallback on_word_;
    ParagraphType paragraph_type_ = ParagraphType::PLAIN;
};

}  // namespace torvix

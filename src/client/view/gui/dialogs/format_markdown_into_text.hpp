#pragma once

#include <string_view>

#include <QTextBlockFormat>

namespace torvix {

class StyledText;

// Renders a release change log into a text area: one block per paragraph, bullets as "• " with
// their wrapped lines and continuation lines lined up under the first word after the bullet.
class FormatMarkdownIntoText {
public:
    static constexpr std::string_view BULLET_TEXT = "• ";

    explicit FormatMarkdownIntoText(StyledText& text);

    // Appends the change log to the text area's content.
    void format(std::string_view change_log);

private:
    StyledText& text_;
    QTextBlockFormat plain_;
    QTextBlockFormat indent_;
    QTextBlockFormat bullet_;
};

}  // namespace torvix

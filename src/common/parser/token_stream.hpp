#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/parser/token.hpp"
#include "common/parser/token_stream_error.hpp"

namespace torvix {

// Cuts one line of query text into tokens on demand, honouring single and double quotes and
// backslash escapes. Lazy and single pass: characters are scanned only as far as the next
// token needs, so the tokens before a fault are returned before the fault is raised.
// All positions are code-point offsets into the text.
class TokenStream {
public:
    static constexpr std::string_view DEFAULT_DISCARD_DELIMITERS = " ";
    static constexpr std::string_view DEFAULT_KEEP_DELIMITERS = "";

    explicit TokenStream(std::string text,
                         std::optional<std::string> discard_delimiters = std::nullopt,
                         std::optional<std::string> keep_delimiters = std::nullopt,
                         std::optional<int> stop_before_index = std::nullopt);

    // The next token; nothing once the text is exhausted or the stream has stopped.
    // Throws TokenStreamError on a lexical fault.
    std::optional<Token> next();

    [[nodiscard]] const std::string& get_all_text() const { return text_; }
    // The text after the outer end of the last token returned (a stopped-on token does not
    // count); the whole text when none was returned yet.
    [[nodiscard]] std::string_view get_remaining_raw_text() const;
    [[nodiscard]] const std::optional<Token>& get_stopped_on_token() const { return stopped_on_token_; }

    // Replace the delimiter sets for characters not yet scanned.
    void set_discard_delimiters(std::string_view delimiters);
    void set_keep_delimiters(std::string_view delimiters);

    // Length of the text in code points.
    [[nodiscard]] int length() const { return static_cast<int>(byte_offsets_.size()) - 1; }
    // The slice between two code-point offsets (clamped to the text).
    [[nodiscard]] std::string_view slice(int start, int end) const;

private:
    void scan_character();
    void apply_end_of_text_rules();
    void queue_token(int outer_start, int outer_end, int inner_start, int inner_end, bool is_delimiter);
    void start_token_if_none(int outer_start);
    [[nodiscard]] bool reaches_stop_index(const Token& token) const;
    [[nodiscard]] bool is_discard_delimiter(char32_t c) const;
    [[nodiscard]] bool is_keep_delimiter(char32_t c) const;

    std::string text_;
    std::vector<std::size_t> byte_offsets_;  // byte offset of each code point, plus the end
    std::u32string discard_delimiters_;
    std::u32string keep_delimiters_;
    std::optional<int> stop_before_index_;

    int position_ = 0;
    std::deque<Token> queue_;
    int next_token_number_ = 0;
    std::string token_text_;
    int token_start_ = 0;
    bool in_token_ = false;
    bool escaping_ = false;
    bool in_quoted_string_ = false;
    char32_t quote_character_ = 0;
    bool expecting_delimiter_ = false;

    bool stopped_ = false;
    std::optional<Token> stopped_on_token_;
    std::optional<Token> last_returned_token_;
};

}  // namespace torvix

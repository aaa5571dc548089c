/*
 * Cuts text into tokens with a character-by-character state machine. next() scans until the queue
 * holds a token, while flags for an escape, an open quote and a just-closed quote carry over from
 * one character to the next. Finished tokens go through a queue because one character can complete
 * two. When the text runs out, a last step queues the unfinished word or throws. The stop index is
 * checked as a token leaves the queue, and reaching it ends the stream for good.
 */
#include "common/parser/token_stream.hpp"

#include <algorithm>
#include <utility>

#include "common/util/utf8.hpp"

namespace torvix {

namespace {

std::u32string decode_all(std::string_view text) {
    std::u32string code_points;
    std::size_t position = 0;
    while (position < text.size()) code_points += decode_utf8(text, position);
    return code_points;
}

bool is_quote(char32_t c) { return c == U'"' || c == U'\''; }

}  // namespace

TokenStream::TokenStream(std::string text, std::optional<std::string> discard_delimiters,
                         std::optional<std::string> keep_delimiters, std::optional<int> stop_before_index)
    : text_(std::move(text)),
      discard_delimiters_(decode_all(discard_delimiters.value_or(std::string(DEFAULT_DISCARD_DELIMITERS)))),
      keep_delimiters_(decode_all(keep_delimiters.value_or(std::string(DEFAULT_KEEP_DELIMITERS)))),
      stop_before_index_(stop_before_index) {
    // One entry per code point plus the end, so a span's end can be looked up like its start: "é("
    // gives 0, 2, 3 and a length of 2.
    std::size_t position = 0;
    while (position < text_.size()) {
        byte_offsets_.push_back(position);
        decode_utf8(text_, position);
    }
    byte_offsets_.push_back(text_.size());
}

std::optional<Token> TokenStream::next() {
    if (stopped_) return std::nullopt;
    while (queue_.empty() && position_ < length()) scan_character();
    if (queue_.empty()) apply_end_of_text_rules();
    if (queue_.empty()) return std::nullopt;

    Token token = std::move(queue_.front());
    queue_.pop_front();
    if (reaches_stop_index(token)) {
        stopped_ = true;
        stopped_on_token_ = std::move(token);
        return std::nullopt;
    }
    last_returned_token_ = token;
    return token;
}

std::string_view TokenStream::get_remaining_raw_text() const {
    if (!last_returned_token_) return text_;
    // Measured from the last returned token, not from the scan position, which may already be past
    // a delimiter that still waits in the queue.
    return slice(last_returned_token_->outer_indices.end, length());
}

void TokenStream::set_discard_delimiters(std::string_view delimiters) { discard_delimiters_ = decode_all(delimiters); }

void TokenStream::set_keep_delimiters(std::string_view delimiters) { keep_delimiters_ = decode_all(delimiters); }

std::string_view TokenStream::slice(int start, int end) const {
    start = std::clamp(start, 0, length());
    // Clamped against the adjusted start, so a reversed span gives an empty slice rather than a
    // wrapped-around byte count.
    end = std::clamp(end, start, length());
    const std::size_t begin_byte = byte_offsets_[static_cast<std::size_t>(start)];
    const std::size_t end_byte = byte_offsets_[static_cast<std::size_t>(end)];
    return std::string_view(text_).substr(begin_byte, end_byte - begin_byte);
}

bool TokenStream::reaches_stop_index(const Token& token) const {
    // With stop index 3, the word "foo" (0 to 3) is held back, while a kept "(" at 2 to 3 is still
    // returned.
    if (!stop_before_index_) return false;
    // A word ending exactly at the index is held back; a delimiter just before it is not.
    return token.is_delimiter ? token.outer_indices.end > *stop_before_index_
                              : token.outer_indices.end >= *stop_before_index_;
}

bool TokenStream::is_discard_delimiter(char32_t c) const { return discard_delimiters_.find(c) != std::u32string::npos; }

bool TokenStream::is_keep_delimiter(char32_t c) const { return keep_delimiters_.find(c) != std::u32string::npos; }

void TokenStream::start_token_if_none(int outer_start) {
    if (!in_token_) {
        in_token_ = true;
        token_start_ = outer_start;
    }
}

void TokenStream::queue_token(int outer_start, int outer_end, int inner_start, int inner_end, bool is_delimiter) {
    queue_.push_back(Token{std::move(token_text_), next_token_number_++, {outer_start, outer_end},
                           {inner_start, inner_end}, is_delimiter});
    // A moved-from string has an unspecified value, so it is cleared before the next token builds
    // on it.
    token_text_.clear();
    in_token_ = false;
}

void TokenStream::scan_character() {
    const int i = position_++;
    const std::size_t begin_byte = byte_offsets_[static_cast<std::size_t>(i)];
    const std::string_view raw = std::string_view(text_).substr(begin_byte, byte_offsets_[static_cast<std::size_t>(i) + 1] - begin_byte);
    std::size_t decode_position = 0;
    const char32_t c = decode_utf8(raw, decode_position);
    const bool is_keep = is_keep_delimiter(c);
    const bool is_delimiter = is_keep || is_discard_delimiter(c);

    // After a closing quote only a delimiter or the end of the text may follow. The delimiter
    // isn't used up here, so a kept one still becomes a token below.
    if (expecting_delimiter_) {
        if (!is_delimiter) throw TokenStreamError("Expecting delimiter", Token::at_fault_position(i));
        expecting_delimiter_ = false;
    }

    if (escaping_) {
        // Only quotes lose their backslash; everything else reaches later stages (such as the
        // regular-expression compiler) exactly as written.
        if (!is_quote(c)) token_text_ += '\\';
        token_text_ += raw;
        start_token_if_none(i - 1);
        escaping_ = false;
        return;
    }
    if (c == U'\\') {
        escaping_ = true;
        return;
    }
    if (in_quoted_string_) {
        if (c == quote_character_) {
            in_quoted_string_ = false;
            // For ab"cd" the text is abcd, the outer span 2 to 6 and the inner span 3 to 5.
            queue_token(token_start_, i + 1, token_start_ + 1, i, false);
            expecting_delimiter_ = true;
        } else {
            token_text_ += raw;
        }
        return;
    }
    if (is_quote(c)) {
        in_quoted_string_ = true;
        quote_character_ = c;
        // Text already built stays in the token, but the spans cover only the quoted part.
        in_token_ = true;
        token_start_ = i;
        return;
    }
    if (is_delimiter) {
        // Without text there is no word to end, so repeated spaces queue nothing. An empty quoted
        // string still gives a token, as the closing quote queues it without this test.
        if (!token_text_.empty()) queue_token(token_start_, i, token_start_, i, false);
        if (is_keep) {
            token_text_ = raw;
            queue_token(i, i + 1, i, i + 1, true);
        }
        return;
    }
    start_token_if_none(i);
    token_text_ += raw;
}

void TokenStream::apply_end_of_text_rules() {
    if (escaping_) throw TokenStreamError("Trailing escape character at end of text", Token::at_fault_position(length()));
    // The start was set at the opening quote, so the fault points there and not at the end of the
    // text.
    if (in_quoted_string_) throw TokenStreamError("String not terminated at end of text", Token::at_fault_position(token_start_));
    if (!token_text_.empty()) queue_token(token_start_, length(), token_start_, length(), false);
}

}  // namespace torvix

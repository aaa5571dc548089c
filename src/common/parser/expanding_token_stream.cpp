/*
 * Reads tokens from a stack of streams, replacing each variable reference by the tokens of its
 * value, which are read from a new stream pushed on top. The bottom stream is the user's input;
 * every stream above it holds the reference that opened it. next() repeats load_from_top_stream
 * until it yields a token, the stop index is reached or the stack is empty. Meanwhile
 * expanded_text_ collects the text with values in place, and offset_ turns positions in the top
 * stream into positions in that text.
 */
#include "common/parser/expanding_token_stream.hpp"

#include <utility>

#include "common/util/number_text.hpp"
#include "common/util/quote.hpp"
#include "common/util/utf8.hpp"
#include "common/variables/variable_name.hpp"

namespace torvix {

ExpandingTokenStream::ExpandingTokenStream(std::string text, const IUserVariables& user_variables,
                                           std::optional<std::string> discard_delimiters,
                                           std::optional<std::string> keep_delimiters,
                                           std::optional<int> stop_before_index)
    : user_variables_(user_variables),
      stop_before_index_(stop_before_index),
      discard_delimiters_(std::move(discard_delimiters)),
      keep_delimiters_(std::move(keep_delimiters)) {
    // The stop test is done here, with positions in the expanded text, so the inner streams get none.
    stack_.push_back(std::make_unique<ActiveStream>(
        ActiveStream{std::nullopt, TokenStream(std::move(text), discard_delimiters_, keep_delimiters_), 0}));
}

std::optional<ExpandedToken> ExpandingTokenStream::next() {
    std::optional<ExpandedToken> token;
    while (!token && !stopped_ && !stack_.empty()) token = load_from_top_stream();
    // Only a token handed out advances the number, so opening a reference or leaving a stream
    // makes no gap.
    if (token) ++next_token_number_;
    return token;
}

std::optional<ExpandedToken> ExpandingTokenStream::load_from_top_stream() {
    ActiveStream& top = *stack_.back();
    std::optional<Token> token;
    try {
        token = top.stream.next();
    } catch (const TokenStreamError& error) {
        // A copy, because convert writes the token number into its argument.
        Token fault = error.fault_token();
        throw TokenStreamError(error.cause_of_fault_text(), convert(fault), error.list_of_candidate_text());
    }

    if (!token) {
        // Text after the last token, such as trailing spaces, still belongs to the expanded text.
        consume_up_to(top, top.stream.length());
        // Returns to the holder's positions: in "a $x b" with a value of 5 characters, offset_ was
        // 2 inside the value and becomes 2 + 5 - 4 = 3, so "b" at 5 is reported at 8.
        if (top.reference) offset_ += top.stream.length() - top.reference->outer_indices.end;
        stack_.pop_back();
        return std::nullopt;
    }
    if (reaches_stop_index(*token)) {
        // Tested before expansion, so a reference being typed at the caret is never expanded.
        stopped_ = true;
        // The token is kept only here; it is neither handed out nor added to the expanded text.
        stopped_on_token_ = convert(*token);
        return std::nullopt;
    }
    // Text starting with two dollar signs is no reference and is handed out with both of them.
    if (token->text.starts_with('$') && !token->text.starts_with("$$")) {
        open_reference(*token);
        return std::nullopt;
    }
    consume_up_to(top, token->outer_indices.end);
    return convert(*token);
}

void ExpandingTokenStream::open_reference(Token& reference) {
    ActiveStream& holder = *stack_.back();
    // Always throws, so the code after each call may rely on its check, as the later use of *value
    // does.
    const auto fail_on_reference = [&](const std::string& message, std::vector<CandidateText> candidates) {
        // Show the offending reference in place in the expanded text.
        consume_up_to(holder, reference.outer_indices.end);
        throw TokenStreamError(message, convert(reference), std::move(candidates));
    };

    if (!is_variable_reference(reference.text)) {
        fail_on_reference("Invalid variable reference " + in_quotes(reference.text) + " does not match pattern " +
                              in_quotes(VARIABLE_REFERENCE_PATTERN),
                          reference_candidates());
    }
    // Only references still open are compared, so $a twice in a row is fine, while $a holding $b
    // and $b holding $a is caught at the second $a. A match implies an open reference, so
    // stack_[1] exists.
    for (const auto& active : stack_) {
        if (active->reference && active->reference->text == reference.text) {
            std::string chain;
            for (const auto& link : stack_) {
                if (link->reference) chain += in_quotes(link->reference->text) + " -> ";
            }
            chain += in_quotes(reference.text);
            consume_up_to(holder, reference.outer_indices.end);
            // The chain started at the reference in the user's input.
            throw TokenStreamError("Recursive variable reference detected: " + chain, *stack_[1]->reference);
        }
    }
    const std::string name = reference.text.substr(1);
    std::optional<std::string> value = user_variables_.try_retrieve(name);
    if (!value) fail_on_reference("Unknown variable reference " + in_quotes("$" + name), reference_candidates());

    const std::size_t value_length_in_code_points = code_point_count(*value);
    // Comparing with the remaining allowance avoids overflow for huge values. The total counts
    // every expansion, nested or finished, and is never reduced, which also bounds values that
    // each use another one twice.
    if (value_length_in_code_points > static_cast<std::size_t>(MAX_EXPANSION_LENGTH - expansion_length_)) {
        consume_up_to(holder, reference.outer_indices.end);
        // Like a recursive chain, blamed on the reference in the user's input that led here.
        throw TokenStreamError(
            "Variable expansion exceeds " + with_thousands_commas(std::int64_t{MAX_EXPANSION_LENGTH}) + " characters",
            stack_.size() > 1 ? *stack_[1]->reference : reference);
    }
    const int value_length = static_cast<int>(value_length_in_code_points);
    expansion_length_ += value_length;

    // Copies the text before the reference, then skips the reference itself, since its value takes
    // that place.
    consume_up_to(holder, reference.outer_indices.start);
    holder.last_consumed_position = reference.outer_indices.end;
    // In "$x ab" with the stop index at 5, a value of 5 characters replaces 2, giving 5 + 5 - 2 =
    // 8. This must precede the change of offset_, which here still belongs to the holder.
    if (stop_before_index_ && *stop_before_index_ >= offset_ + reference.outer_indices.start) {
        // Keep the caret on the same character of the input as the text before it grows.
        *stop_before_index_ += value_length - reference.outer_indices.length();
    }
    offset_ += reference.outer_indices.start;
    // Streams are held by pointer, so references to the holder stay valid when the vector grows.
    stack_.push_back(std::make_unique<ActiveStream>(
        ActiveStream{reference, TokenStream(std::move(*value), discard_delimiters_, keep_delimiters_), 0}));
}

ExpandedToken ExpandingTokenStream::convert(Token& token) const {
    // The topmost token of an input token carries the expanded number, so that the type recorded
    // under that number can be found from it.
    token.token_number = next_token_number_;
    ExpandedToken expanded;
    static_cast<Token&>(expanded) = token;
    expanded.outer_indices = {token.outer_indices.start + offset_, token.outer_indices.end + offset_};
    expanded.inner_indices = {token.inner_indices.start + offset_, token.inner_indices.end + offset_};
    // At any depth the topmost token is the reference the user typed, with its spans left as
    // positions in the input.
    expanded.topmost_token = stack_.size() == 1 ? token : *stack_[1]->reference;
    expanded.variable_depth = static_cast<int>(stack_.size()) - 1;
    return expanded;
}

void ExpandingTokenStream::consume_up_to(ActiveStream& active, int position) {
    // Positions only move forward, so text already copied or skipped is never added again.
    if (position > active.last_consumed_position) {
        expanded_text_ += active.stream.slice(active.last_consumed_position, position);
        active.last_consumed_position = position;
    }
}

std::vector<CandidateText> ExpandingTokenStream::reference_candidates() const {
    std::vector<std::string> references;
    for (const auto& name : user_variables_.get_list_of_names()) references.push_back("$" + name);
    return space_delimited_list(references);
}

bool ExpandingTokenStream::reaches_stop_index(const Token& token) const {
    if (!stop_before_index_) return false;
    const int end = token.outer_indices.end + offset_;
    // With a stop index of 3, a word ending at 3 stops the stream, but a delimiter ending at 3 is
    // still handed out; a delimiter must end at 4 or later to stop it.
    return token.is_delimiter ? end > *stop_before_index_ : end >= *stop_before_index_;
}

std::string ExpandingTokenStream::get_remaining_raw_text() const {
    std::string remaining;
    // Runs from the innermost stream outward, so the rest of a value comes before the text after
    // its reference.
    for (auto it = stack_.rbegin(); it != stack_.rend(); ++it) remaining += (*it)->stream.get_remaining_raw_text();
    return remaining;
}

void ExpandingTokenStream::set_discard_delimiters(const std::string& delimiters) {
    discard_delimiters_ = delimiters;
    // The stored copy serves streams opened later and this loop those already open, so values and
    // input are split by the same rules.
    for (auto& active : stack_) active->stream.set_discard_delimiters(delimiters);
}

void ExpandingTokenStream::set_keep_delimiters(const std::string& delimiters) {
    keep_delimiters_ = delimiters;
    for (auto& active : stack_) active->stream.set_keep_delimiters(delimiters);
}

}  // namespace torvix

#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/parser/expanded_token.hpp"
#include "common/parser/token_stream.hpp"
#include "common/variables/user_variables.hpp"

namespace torvix {

// Wraps a token stream over the user's input and replaces each variable reference ("$name")
// by the tokens of the variable's value, recursively. Every token returned carries its position
// in the expanded text and the token of the input it came from.
class ExpandingTokenStream {
public:
    // Characters that the values of all references of one input may add up to. Variables that
    // refer to each other twice over would otherwise grow without bound (each level doubling).
    static constexpr int MAX_EXPANSION_LENGTH = 100'000;

    // The variable store is borrowed and must outlive the stream.
    ExpandingTokenStream(std::string text, const IUserVariables& user_variables,
                         std::optional<std::string> discard_delimiters = std::nullopt,
                         std::optional<std::string> keep_delimiters = std::nullopt,
                         std::optional<int> stop_before_index = std::nullopt);
    virtual ~ExpandingTokenStream() = default;
    ExpandingTokenStream(const ExpandingTokenStream&) = delete;
    ExpandingTokenStream& operator=(const ExpandingTokenStream&) = delete;

    // The next expanded token; nothing when every stream is exhausted or the stream has stopped.
    // Throws TokenStreamError on a lexical fault, a bad, unknown or recursive reference, or an
    // expansion beyond MAX_EXPANSION_LENGTH.
    std::optional<ExpandedToken> next();

    // The expanded text built so far.
    [[nodiscard]] const std::string& get_expanded_raw_text() const { return expanded_text_; }
    // The source text not read yet, innermost stream first, unexpanded.
    [[nodiscard]] std::string get_remaining_raw_text() const;
    [[nodiscard]] const std::optional<ExpandedToken>& get_stopped_on_token() const { return stopped_on_token_; }

    // Apply to every active stream and to every stream opened later.
    void set_discard_delimiters(const std::string& delimiters);
    void set_keep_delimiters(const std::string& delimiters);

private:
    struct ActiveStream {
        std::optional<Token> reference;  // none for the user's input
        TokenStream stream;
        int last_consumed_position = 0;
    };

    // One step on the top stream: a token to return, or nothing when the caller must go on.
    std::optional<ExpandedToken> load_from_top_stream();
    void open_reference(Token& reference);
    [[nodiscard]] ExpandedToken convert(Token& token) const;
    void consume_up_to(ActiveStream& active, int position);
    [[nodiscard]] std::vector<CandidateText> reference_candidates() const;
    [[nodiscard]] bool reaches_stop_index(const Token& token) const;

    const IUserVariables& user_variables_;
    std::optional<int> stop_before_index_;
    std::optional<std::string> discard_delimiters_;
    std::optional<std::string> keep_delimiters_;
    std::vector<std::unique_ptr<ActiveStream>> stack_;
    int next_token_number_ = 0;
    int offset_ = 0;
    // Code points of every value opened so far.
    int expansion_length_ = 0;
    std::string expanded_text_;
    bool stopped_ = false;
    std::optional<ExpandedToken> stopped_on_token_;
};

}  // namespace torvix

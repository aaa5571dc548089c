/*
 * Turns a parse of the input before the caret into completions. Whether the parser returns or
 * throws, its candidate words land in one outcome, which is then narrowed by the token at fault
 * or, failing that, by the token the stream stopped on. Each update starts from an empty list, so
 * an early return leaves no suggestions.
 */
#include "client/query/query_input_suggester.hpp"

#include <algorithm>
#include <optional>

#include "client/query/infix_error.hpp"
#include "common/parser/arg_token_stream.hpp"
#include "common/parser/argument_error.hpp"
#include "common/parser/token_stream_error.hpp"
#include "common/util/utf8.hpp"

namespace torvix {

namespace {

// What the parse left to suggest from: the token it failed on, if any, and what it would accept.
struct ParseOutcome {
    std::optional<Token> fault_token;
    std::vector<CandidateText> list_of_candidate_text;
};

// The token of the user's input behind a fault token.
Token topmost_of(const ExpandedToken& token) { return token.topmost_token; }

// Case-sensitive. A text shorter than the prefix compares unequal, and an empty prefix fits every
// text.
bool starts_with(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

}  // namespace

void QueryInputSuggester::update(std::string_view text, int caret_index) {
    list_of_suggestions_.clear();
    suggestion_starting_index_ = 0;

    // A negative caret counts as 0; cast unchecked to size_t it would become a huge offset.
    const int caret = std::max(0, caret_index);
    ArgTokenStream stream(std::string(code_point_slice(text, 0, static_cast<std::size_t>(caret))), user_variables_,
                          std::nullopt, std::nullopt, caret);
    stream.set_keep_delimiters("()");

    ParseOutcome outcome;
    try {
        outcome.list_of_candidate_text = infix_query_parser_.convert_to_postfix(stream).list_of_candidate_text;
    } catch (const TokenStreamError& error) {
        // Caret and typed text refer to the user's own input, so a fault in an expanded token is
        // traced back to its topmost token.
        const ExpandedToken* expanded = error.expanded_fault_token();
        outcome.fault_token = expanded != nullptr ? topmost_of(*expanded) : error.fault_token();
        outcome.list_of_candidate_text = error.list_of_candidate_text();
    } catch (const ArgumentError& error) {
        if (error.fault_token()) outcome.fault_token = topmost_of(*error.fault_token());
        outcome.list_of_candidate_text = error.list_of_candidate_text();
    } catch (const InfixError& error) {
        if (error.fault_token()) outcome.fault_token = topmost_of(*error.fault_token());
        outcome.list_of_candidate_text = error.list_of_candidate_text();
    }

    if (outcome.fault_token) {
        // A fault in text that is already complete has nothing to complete.
        if (outcome.fault_token->inner_indices.end < caret) return;
        suggest_matching(outcome.fault_token->text, outcome.list_of_candidate_text);
        return;
    }
    if (const auto& stopped_on_token = stream.get_stopped_on_token()) {
        suggest_matching(stopped_on_token->text, outcome.list_of_candidate_text);
        return;
    }
    // No word is being typed here, so every candidate is offered whole and the starting index
    // stays 0.
    list_of_suggestions_ = std::move(outcome.list_of_candidate_text);
}

void QueryInputSuggester::suggest_matching(const std::string& typed_text,
                                           const std::vector<CandidateText>& candidates) {
    // With a variable "name", typing "$na" compares "na" and suggests "$name"; the parser's
    // candidates are not consulted.
    if (starts_with(typed_text, "$")) {
        const std::string_view typed_name = std::string_view(typed_text).substr(1);
        for (const auto& name : user_variables_.get_list_of_names()) {
            if (starts_with(name, typed_name)) list_of_suggestions_.push_back({"$" + name, " "});
        }
    } else {
        std::copy_if(candidates.begin(), candidates.end(), std::back_inserter(list_of_suggestions_),
                     [&](const CandidateText& candidate) { return starts_with(candidate.text, typed_text); });
    }
    // Counted in code points, not bytes, and including the "$": "$na" gives 3.
    suggestion_starting_index_ = static_cast<int>(code_point_count(typed_text));
}

}  // namespace torvix

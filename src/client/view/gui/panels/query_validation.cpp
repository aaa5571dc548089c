/*
 * Works out what the query panel shows for an input and words its messages, keeping nothing
 * between calls. validate_query lets the parser pull tokens from a stream that expands variables,
 * turns the outcome or the error into status text and candidates, and then reads the colours and
 * the expansion back from that same stream. The tokens it saves are what caret_token_span later
 * searches when the caret moves. The remaining functions turn candidates and result counts into
 * display text or into the text to insert.
 */
#include "client/view/gui/panels/query_validation.hpp"

#include <algorithm>
#include <cstdio>

#include "client/query/infix_error.hpp"
#include "common/parser/arg_token_stream.hpp"
#include "common/parser/argument_error.hpp"
#include "common/parser/token_stream_error.hpp"
#include "common/util/number_text.hpp"
#include "common/util/utf8.hpp"

namespace torvix {

namespace {

// An empty span still has to show: it marks the one character at its start.
StartEnd widened(StartEnd span) {
    // A span of 4 to 4 becomes 4 to 5. At the very end of the text that lies past the last
    // character, and the clamping in query_mark_formats then draws nothing.
    if (span.end <= span.start) span.end = span.start + 1;
    return span;
}

// The fault as the parse reported it: the token behind it, and whether that token is a position
// in the expanded text.
struct Fault {
    std::optional<Token> token;
    std::optional<ExpandedToken> expanded_token;
};

// Without a token both members stay empty, so the status text tells of the error but neither text
// gets a fault mark.
Fault fault_of(const std::optional<ExpandedToken>& token) {
    if (!token) return {};
    return {token->topmost_token, *token};
}

// Each token is placed twice: by its topmost token in the input and by its own indices in the
// expansion. The two have separate token numbers, so the role is looked up separately for each. A
// token whose number has no role is left uncoloured.
void colour_tokens(const ArgTokenStream& stream, QueryValidation& validation) {
    const auto& types = stream.map_of_token_number_to_arg_type();
    for (const ExpandedToken& token : stream.list_of_popped_tokens()) {
        // Tokens of a variable's value keep the reference uncoloured in the input.
        if (token.variable_depth == 0) {
            const auto found = types.find(token.topmost_token.token_number);
            if (found != types.end() && is_coloured_arg_type(found->second)) {
                validation.entry_type_spans.push_back({token.topmost_token.inner_indices, found->second});
            }
        }
        const auto found = types.find(token.token_number);
        if (found != types.end() && is_coloured_arg_type(found->second)) {
            validation.expansion_type_spans.push_back({token.inner_indices, found->second});
        }
    }
}

}  // namespace

// Roles not listed here count as coloured, so a new one needs a colour in arg_type_colour as well
// before it shows.
bool is_coloured_arg_type(ArgType arg_type) {
    switch (arg_type) {
        case ArgType::ARG_UNKNOWN:
        case ArgType::ARG_PATH:
        case ArgType::ARG_REFID:
        case ArgType::ARG_KEYWORD:
            return false;
        default:
            return true;
    }
}

QueryValidation validate_query(const std::string& text, const IUserVariables& user_variables,
                               const IInfixQueryParser& infix_query_parser) {
    QueryValidation validation;
    // Declared outside the try block because the tokens read before a fault are still needed for
    // the colours and the expansion afterwards.
    ArgTokenStream stream(text, user_variables);
    // Parentheses come out as tokens of their own instead of being dropped as separators.
    stream.set_keep_delimiters("()");

    Fault fault;
    try {
        PostfixQuery postfix_query = infix_query_parser.convert_to_postfix(stream);
        validation.status_text = "Okay";
        // Copied before the query is moved into the result on the next line.
        validation.list_of_expected = postfix_query.list_of_candidate_text;
        validation.postfix_query = std::move(postfix_query);
    } catch (const TokenStreamError& error) {
        validation.status_text = "Token Error: " + error.cause_of_fault_text();
        validation.list_of_expected = error.list_of_candidate_text();
        if (const ExpandedToken* expanded = error.expanded_fault_token()) {
            // The token has a place in both texts, so both get a fault mark.
            fault = fault_of(*expanded);
        } else {
            // A recursive reference is located in the input only.
            fault.token = error.fault_token();
        }
    } catch (const ArgumentError& error) {
        validation.status_text = "Argument Error: " + error.message();
        validation.list_of_expected = error.list_of_candidate_text();
        fault = fault_of(error.fault_token());
    } catch (const InfixError& error) {
        validation.status_text = "Infix Error: " + error.message();
        validation.list_of_expected = error.list_of_candidate_text();
        fault = fault_of(error.fault_token());
    }

    colour_tokens(stream, validation);
    if (fault.token) validation.entry_error_span = widened(fault.token->inner_indices);
    if (fault.expanded_token) validation.expansion_error_span = widened(fault.expanded_token->inner_indices);
    // After a fault the stream still holds unread text; appending it keeps the whole input visible
    // behind the expanded part.
    validation.expansion_text = stream.get_expanded_raw_text() + stream.get_remaining_raw_text();
    validation.list_of_popped_tokens = stream.list_of_popped_tokens();
    return validation;
}

// Relies on the tokens being in reading order. Say a variable at 0 to 2 of the input expands to
// two tokens starting at 0 and 2 of the expansion, and the next input token starts at 3, or 4 in
// the expansion. With the caret at 1, the first token sets the start to 0, the second still begins
// at input 0 and is passed over, and the third begins after the caret, so the span is 0 to 4.
std::optional<StartEnd> caret_token_span(const std::vector<ExpandedToken>& list_of_popped_tokens, int caret_index,
                                         int expansion_length) {
    std::optional<int> start;
    for (const ExpandedToken& token : list_of_popped_tokens) {
        const StartEnd& outer = token.topmost_token.outer_indices;
        if (!start) {
            if (outer.start <= caret_index && caret_index <= outer.end) start = token.outer_indices.start;
        } else if (outer.start > caret_index) {
            return StartEnd{*start, token.outer_indices.start};
        }
    }
    // The caret touches no token, for example in empty input or in a wide gap between tokens.
    if (!start) return std::nullopt;
    return StartEnd{*start, expansion_length};
}

std::string candidate_display_text(std::vector<CandidateText> list_of_candidates) {
    // The stable sort keeps candidates with equal text but different delimiters in the order they
    // were given.
    std::stable_sort(list_of_candidates.begin(), list_of_candidates.end(),
                     [](const CandidateText& left, const CandidateText& right) { return left.text < right.text; });
    std::string text;
    for (const CandidateText& candidate : list_of_candidates) {
        if (!text.empty()) text += ", ";
        text += candidate.text;
        text += candidate.following_delimiter;
    }
    return text;
}

// With "field " and "figure " after one typed character, the rests are "ield " and "igure ", and
// the result is "i". A single suggestion gives its whole rest, delimiter included.
std::string completion_text(const std::vector<CandidateText>& list_of_suggestions, int suggestion_starting_index) {
    if (list_of_suggestions.empty()) return {};
    // Counted in code points, not bytes; a negative index skips nothing.
    const auto skipped = static_cast<std::size_t>(std::max(0, suggestion_starting_index));
    std::optional<std::string> common;
    for (const CandidateText& suggestion : list_of_suggestions) {
        const std::string whole = suggestion.text + suggestion.following_delimiter;
        const std::string_view rest = code_point_slice(whole, skipped, code_point_count(whole));
        if (!common) {
            common = std::string(rest);
            continue;
        }
        // The comparison is by bytes, so it can stop within a character: "é" and "è" are C3 A9 and
        // C3 A8 and share their first byte. The length of 1 found here is then taken back to 0.
        std::size_t length = static_cast<std::size_t>(
            std::mismatch(common->begin(), common->end(), rest.begin(), rest.end()).first - common->begin());
        // A prefix that ends inside a character would insert half of it.
        const auto inside_character = [&](std::string_view text) {
            return length < text.size() && is_utf8_continuation_byte(static_cast<unsigned char>(text[length]));
        };
        while (length > 0 && (inside_character(*common) || inside_character(rest))) --length;
        common->resize(length);
    }
    return *common;
}

std::string too_long_status_text(std::size_t bytes, std::size_t max_bytes) {
    return "Query too long: " + with_thousands_commas(static_cast<std::int64_t>(bytes)) + " bytes; at most " +
           with_thousands_commas(static_cast<std::int64_t>(max_bytes));
}

std::string limit_reached_headline(const PostfixQueryResult& result) {
    return "Limit of " + with_thousands_commas(result.max_match_count) + " matching items was reached.";
}

std::string limit_reached_detail(const PostfixQueryResult& result) {
    // Without a total or without searched teases the share is 0, which also avoids a division by
    // zero. For 250 of 1000 the text reads 25.0.
    const double percentage =
        result.total_tease_count > 0 && result.queried_tease_count > 0
            ? 100.0 * static_cast<double>(result.queried_tease_count) / static_cast<double>(result.total_tease_count)
            : 0.0;
    char percentage_text[32];
    std::snprintf(percentage_text, sizeof percentage_text, "%.1f", percentage);
    return "Search stopped with " + with_thousands_commas(result.total_match_count) + " matching items.\nSearched " +
           with_thousands_commas(result.queried_tease_count) + " of " +
           with_thousands_commas(result.total_tease_count) + " teases (" + percentage_text + "%).";
}

}  // namespace torvix

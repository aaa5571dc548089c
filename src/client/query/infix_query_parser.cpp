/*
 * Turns the token stream of an infix query into a postfix chain. Conversion::run feeds tokens to
 * take(), which sends each to the handler for its kind. Conditions go straight to the chain, while
 * operators wait on a stack until their operands are there. The expecting flags say what may come
 * next: each handler checks its flag first, then sets the flags for the following token. The same
 * flags produce the candidate words, both for the finished query and for an error.
 */
#include "client/query/infix_query_parser.hpp"

#include <memory>
#include <string>
#include <vector>

#include "client/query/boolean_queries.hpp"
#include "client/query/infix_error.hpp"
#include "client/query/tease_fields.hpp"
#include "common/parser/dict_value.hpp"
#include "common/parser/token_arg_parser.hpp"

namespace torvix {

namespace {

// The state of one conversion.
class Conversion {
public:
    // Keeps a reference to the stream and moves its chain out at the end of run(), so an object
    // serves one conversion.
    explicit Conversion(ArgTokenStream& stream) : stream_(stream) {}

    PostfixQuery run() {
        for_each(stream_, TOKEN, [this](const ExpandedToken& token) {
            take(token);
            return true;
        });
        // This flag starts out true, so empty input fails here, as does a query that stops after
        // an operator or an opening parenthesis.
        if (expecting_query_) fail("Unexpected end of input when expecting a query", std::nullopt);
        while (!operator_stack_.empty()) {
            // A null entry still on the stack is a group that was never closed, as in "( A".
            if (!operator_stack_.back()) fail("No matching closing parenthesis for opening parenthesis", std::nullopt);
            move_top_operator_to_chain();
        }
        return PostfixQuery{std::move(chain_), candidates()};
    }

private:
    void take(const ExpandedToken& token) {
        // The maps are tried in a fixed order without looking at the flags, so a word found in
        // more than one would count as a field name first, then as a binary operator.
        if (const ListOfFieldVerbs* verbs = MAP_OF_TEASE_FIELDNAME_TO_VERBS.try_get(token.text)) {
            take_field(token, *verbs);
        } else if (const OperatorQueryFactory* binary = MAP_OF_BINARY_OPERATORS_TO_QUERY_CLASS.try_get(token.text)) {
            take_binary_operator(token, *binary);
        } else if (const OperatorQueryFactory* unary = MAP_OF_UNARY_OPERATORS_TO_QUERY_CLASS.try_get(token.text)) {
            take_unary_operator(token, *unary);
        } else if (token.text == "(") {
            take_opening_parenthesis(token);
        } else if (token.text == ")") {
            take_closing_parenthesis(token);
        } else {
            fail("Unknown field name or operator", token);
        }
    }

    void take_field(const ExpandedToken& token, const ListOfFieldVerbs& verbs) {
        // As in the other handlers, the check comes before the argument type is set and before any
        // state changes, so a refused token is not marked as a field or operator.
        if (!expecting_query_) fail("Not expecting field query", token);
        stream_.set_token_arg_type(token, ArgType::ARG_FIELD);
        current_field_verbs_ = &verbs;
        const auto verb = pop(stream_, DictValue<std::shared_ptr<const IFieldVerb>>(verbs, "field verb"), ArgType::ARG_VERB);
        // The verb has just been popped, and create_query pops the argument from the same stream,
        // so this order must follow the order of the words in the query.
        chain_.push_back(verb->create_query(stream_));
        current_field_verbs_ = nullptr;
        expect_after_operand();
    }

    void take_binary_operator(const ExpandedToken& token, OperatorQueryFactory make_operator) {
        if (!expecting_binary_operator_) fail("Not expecting binary operator", token);
        stream_.set_token_arg_type(token, ArgType::ARG_OPERATOR);
        // Equal precedence, left associative: everything back to the open group goes first.
        while (!operator_stack_.empty() && operator_stack_.back()) move_top_operator_to_chain();
        operator_stack_.push_back(make_operator());
        expect_operand(true);
    }

    void take_unary_operator(const ExpandedToken& token, OperatorQueryFactory make_operator) {
        if (!expecting_unary_operator_) fail("Not expecting unary operator", token);
        stream_.set_token_arg_type(token, ArgType::ARG_OPERATOR);
        // Nothing is moved out first, because the operand of this operator has yet to come; it
        // stays on the stack until a binary operator, a closing parenthesis or the end of input
        // follows that operand.
        operator_stack_.push_back(make_operator());
        expect_operand(false);
    }

    void take_opening_parenthesis(const ExpandedToken& token) {
        if (!expecting_opening_parenthesis_) fail("Not expecting opening parenthesis", token);
        stream_.set_token_arg_type(token, ArgType::ARG_OPERATOR);
        // The marker shields operators below it: in not ( A and B ) the "not" stays under it until
        // the group is complete, giving A B and not.
        operator_stack_.push_back(nullptr);
        expect_operand(true);
    }

    void take_closing_parenthesis(const ExpandedToken& token) {
        // The flag is false right after an opening parenthesis or an operator, so "( )" and "( A
        // and )" are refused here.
        if (!expecting_closing_parenthesis_) fail("Not expecting closing parenthesis", token);
        stream_.set_token_arg_type(token, ArgType::ARG_OPERATOR);
        while (true) {
            if (operator_stack_.empty()) fail("No matching opening parenthesis for closing parenthesis", token);
            if (!operator_stack_.back()) break;
            move_top_operator_to_chain();
        }
        // The marker must go before expect_after_operand, which looks for markers to decide
        // whether another closing parenthesis may follow; otherwise the group just closed would
        // still count as open.
        operator_stack_.pop_back();
        expect_after_operand();
    }

    // After a condition or a closed group: a binary operator, or ")" inside a group.
    void expect_after_operand() {
        expecting_query_ = false;
        expecting_binary_operator_ = true;
        expecting_unary_operator_ = false;
        expecting_opening_parenthesis_ = false;
        expecting_closing_parenthesis_ = has_open_parenthesis();
    }

    // After an operator or "(": a condition, "(" and, unless after "not", another "not".
    void expect_operand(bool unary_operator_allowed) {
        expecting_query_ = true;
        expecting_binary_operator_ = false;
        expecting_unary_operator_ = unary_operator_allowed;
        expecting_opening_parenthesis_ = true;
        expecting_closing_parenthesis_ = false;
    }

    [[nodiscard]] bool has_open_parenthesis() const {
        // The whole stack is searched because operators can lie above the marker: after "( A and
        // B" the top entry is "and".
        for (const auto& entry : operator_stack_) {
            if (!entry) return true;
        }
        return false;
    }

    // The top entry must exist and must not be a marker, or a null condition would enter the
    // chain; callers check both first.
    void move_top_operator_to_chain() {
        chain_.push_back(operator_stack_.back());
        operator_stack_.pop_back();
    }

    // The words that the current flags allow, in the order they are offered.
    [[nodiscard]] std::vector<CandidateText> candidates() const {
        std::vector<std::string> words;
        if (expecting_query_) {
            for (const auto& [field_name, verbs] : MAP_OF_TEASE_FIELDNAME_TO_VERBS) words.push_back(field_name);
        }
        if (expecting_binary_operator_) {
            for (const auto& [word, factory] : MAP_OF_BINARY_OPERATORS_TO_QUERY_CLASS) words.push_back(word);
        }
        if (expecting_unary_operator_) {
            for (const auto& [word, factory] : MAP_OF_UNARY_OPERATORS_TO_QUERY_CLASS) words.push_back(word);
        }
        if (current_field_verbs_ != nullptr) {
            for (const auto& [verb_name, verb] : *current_field_verbs_) words.push_back(verb_name);
        }
        std::vector<CandidateText> list = space_delimited_list(words);
        if (expecting_opening_parenthesis_) list.push_back({"(", ""});
        if (expecting_closing_parenthesis_) list.push_back({")", ""});
        return list;
    }

    [[noreturn]] void fail(const std::string& message, std::optional<ExpandedToken> fault_token) const {
        // The flags still describe the position before the refused token, so the candidates are
        // the words that could have stood in its place.
        throw InfixError(message, std::move(fault_token), candidates());
    }

    ArgTokenStream& stream_;
    // Operator nodes, with null for an open-parenthesis marker.
    std::vector<std::shared_ptr<const IQuery>> operator_stack_;
    QueryChain chain_;
    // The starting flags equal those of expect_operand(true): a query begins as a group does.
    bool expecting_query_ = true;
    const ListOfFieldVerbs* current_field_verbs_ = nullptr;
    bool expecting_binary_operator_ = false;
    bool expecting_unary_operator_ = true;
    bool expecting_opening_parenthesis_ = true;
    bool expecting_closing_parenthesis_ = false;
};

}  // namespace

PostfixQuery InfixQueryParser::convert_to_postfix(ArgTokenStream& stream) const { return Conversion(stream).run(); }

}  // namespace torvix

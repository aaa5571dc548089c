/*
 * Builds conditions out of the argument stream. Each builder pops one argument with the parser for
 * its type and hands the parsed value to the constructor of the matching condition, so a parse
 * error leaves no half-made condition behind. The property and the comparison come from the caller
 * and are passed on unchecked.
 */
#include "client/query/field_predicates.hpp"

#include "client/query/field_list_compare.hpp"
#include "client/query/field_status_is.hpp"
#include "client/query/field_text_compare.hpp"
#include "client/query/field_value_compare.hpp"
#include "common/parser/dict_value.hpp"
#include "common/parser/enum_from_value.hpp"
#include "common/parser/number_arg_parsers.hpp"
#include "common/parser/partial_date_arg_parser.hpp"
#include "common/parser/regex_arg_parser.hpp"
#include "common/parser/text_arg_parser.hpp"

namespace torvix {

namespace {

// Shared by the "is" and "contains" builders, so they all ask for the same argument type. The text
// is passed on as popped; the list and page conditions lower-case it in their constructors.
std::string pop_plain_text(ArgTokenStream& stream) { return pop(stream, Text("plain text")); }

// Compiling with QUERY_FLAGS in one place keeps the matching options the same for single texts,
// tags and pages.
std::shared_ptr<const CompiledRegex> pop_regex(ArgTokenStream& stream) {
    return pop(stream, Regex(CompiledRegex::QUERY_FLAGS));
}

}  // namespace

// The comparison is chosen by the caller; the stream supplies only the number to compare with.
std::shared_ptr<const IQuery> create_unsigned_int_compare(TeaseProperty property, ArgTokenStream& stream,
                                                          Comparison comparison) {
    return std::make_shared<FieldUnsignedIntCompare>(property, comparison, pop(stream, UINT));
}

std::shared_ptr<const IQuery> create_unsigned_float_compare(TeaseProperty property, ArgTokenStream& stream,
                                                            Comparison comparison) {
    return std::make_shared<FieldUnsignedFloatCompare>(property, comparison, pop(stream, UFLOAT));
}

// The parsed partial date is handed over whole, so how it compares with a full date is up to
// FieldDateCompare.
std::shared_ptr<const IQuery> create_date_compare(TeaseProperty property, ArgTokenStream& stream,
                                                  Comparison comparison) {
    return std::make_shared<FieldDateCompare>(property, comparison, pop(stream, PARTIAL_DATE));
}

std::shared_ptr<const IQuery> create_type_is(TeaseProperty property, ArgTokenStream& stream) {
    return std::make_shared<FieldTypeIs>(property, pop(stream, EnumFromValue<TeaseType>("TeaseType")));
}

std::shared_ptr<const IQuery> create_str_is(TeaseProperty property, ArgTokenStream& stream) {
    return std::make_shared<FieldStrIs>(property, pop_plain_text(stream));
}

std::shared_ptr<const IQuery> create_str_contains(TeaseProperty property, ArgTokenStream& stream) {
    return std::make_shared<FieldStrContains>(property, pop_plain_text(stream));
}

std::shared_ptr<const IQuery> create_str_matches(TeaseProperty property, ArgTokenStream& stream) {
    return std::make_shared<FieldStrMatches>(property, pop_regex(stream));
}

// The property has to be LIST_OF_TAGS. Neither this builder nor the constructor checks it, so
// another value shows up only as a logic_error when the condition is evaluated.
std::shared_ptr<const IQuery> create_str_list_is(TeaseProperty property, ArgTokenStream& stream) {
    return std::make_shared<FieldStrListIs>(property, pop_plain_text(stream));
}

std::shared_ptr<const IQuery> create_str_list_contains(TeaseProperty property, ArgTokenStream& stream) {
    return std::make_shared<FieldStrListContains>(property, pop_plain_text(stream));
}

std::shared_ptr<const IQuery> create_str_list_matches(TeaseProperty property, ArgTokenStream& stream) {
    return std::make_shared<FieldStrListMatches>(property, pop_regex(stream));
}

// Takes no property because the page conditions read the tease's page list directly.
std::shared_ptr<const IQuery> create_page_list_contains(ArgTokenStream& stream) {
    return std::make_shared<FieldPageListContains>(pop_plain_text(stream));
}

// The constructor also derives the prefilter from the regex, once per condition and not once per
// tease. It dereferences the pointer for that, so the regex must not be null.
std::shared_ptr<const IQuery> create_page_list_matches(ArgTokenStream& stream) {
    return std::make_shared<FieldPageListMatches>(pop_regex(stream));
}

// The word table and the type name go to the parser together: "winner" comes back as
// TotmCondition::WINNER. A new word needs an entry in the table and a case in FieldTotmIs::holds.
std::shared_ptr<const IQuery> create_totm_is(ArgTokenStream& stream) {
    return std::make_shared<FieldTotmIs>(pop(stream, DictValue<TotmCondition>(list_of_totm_words(), "TOTM type")));
}

std::shared_ptr<const IQuery> create_status_is(ArgTokenStream& stream) {
    return std::make_shared<FieldStatusIs>(
        pop(stream, DictValue<TeaseStatusCondition>(list_of_tease_status_words(), "tease status")));
}

std::shared_ptr<const IQuery> create_author_status_is(ArgTokenStream& stream) {
    return std::make_shared<FieldAuthorStatusIs>(
        pop(stream, DictValue<AuthorStatusCondition>(list_of_author_status_words(), "author status")));
}

}  // namespace torvix

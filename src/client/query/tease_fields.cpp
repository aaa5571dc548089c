/*
 * Builds, once during static initialisation, the table that leads from a field name to its verbs.
 * Each verb object pairs a way of reading a tease, usually a TeaseProperty, with the create_
 * function for its predicate, so a field differs from its neighbours only in those two choices.
 * Two helpers produce the verb sets that several fields share, and the remaining fields spell out
 * their own. Code that runs during another source file's static initialisation can't count on the
 * table being filled yet.
 */
#include "client/query/tease_fields.hpp"

namespace torvix {

namespace {

// The five verbs share one predicate function and differ only in the Comparison they carry, so the
// function decides how the operand is read and the verb decides the direction. For "rating", ">="
// pairs create_unsigned_float_compare with GREATER_OR_EQUAL.
ListOfFieldVerbs comparison_verbs(TeaseProperty property, IFieldIntPredicate predicate) {
    return {
        {"=", std::make_shared<FieldIntVerb>(property, predicate, Comparison::EQUAL)},
        {">", std::make_shared<FieldIntVerb>(property, predicate, Comparison::GREATER)},
        {"<", std::make_shared<FieldIntVerb>(property, predicate, Comparison::LESS)},
        {">=", std::make_shared<FieldIntVerb>(property, predicate, Comparison::GREATER_OR_EQUAL)},
        {"<=", std::make_shared<FieldIntVerb>(property, predicate, Comparison::LESS_OR_EQUAL)},
    };
}

ListOfFieldVerbs text_verbs(TeaseProperty property) {
    return {
        {"is", std::make_shared<FieldStrVerb>(property, create_str_is)},
        {"contains", std::make_shared<FieldStrVerb>(property, create_str_contains)},
        {"matches", std::make_shared<FieldStrVerb>(property, create_str_matches)},
    };
}

InsertionOrderedMap<std::string, ListOfFieldVerbs> make_field_table() {
    InsertionOrderedMap<std::string, ListOfFieldVerbs> table;
    table.set("teaseId", comparison_verbs(TeaseProperty::TEASE_ID, create_unsigned_int_compare));
    table.set("authorId", comparison_verbs(TeaseProperty::AUTHOR_ID, create_unsigned_int_compare));
    table.set("type", {{"is", std::make_shared<FieldTypeVerb>(TeaseProperty::TEASE_TYPE, create_type_is)}});
    table.set("title", text_verbs(TeaseProperty::TITLE));
    table.set("summary", text_verbs(TeaseProperty::SUMMARY));
    table.set("author", text_verbs(TeaseProperty::AUTHOR_NAME));
    // Offers the same three verb names as text_verbs, but the property is a list of strings, so it
    // needs the list verb class and the list predicates.
    table.set("tag", {
                         {"is", std::make_shared<FieldStrListVerb>(TeaseProperty::LIST_OF_TAGS, create_str_list_is)},
                         {"contains",
                          std::make_shared<FieldStrListVerb>(TeaseProperty::LIST_OF_TAGS, create_str_list_contains)},
                         {"matches",
                          std::make_shared<FieldStrListVerb>(TeaseProperty::LIST_OF_TAGS, create_str_list_matches)},
                     });
    table.set("date", comparison_verbs(TeaseProperty::DATE, create_date_compare));
    table.set("rating", comparison_verbs(TeaseProperty::RATING, create_unsigned_float_compare));
    // Takes no TeaseProperty, unlike the fields above, and offers no "is".
    table.set("text", {
                          {"contains", std::make_shared<FieldPageListVerb>(create_page_list_contains)},
                          {"matches", std::make_shared<FieldPageListVerb>(create_page_list_matches)},
                      });
    table.set("totm", {{"is", std::make_shared<FieldTotmVerb>(create_totm_is)}});
    table.set("status", {{"is", std::make_shared<FieldStatusVerb>(create_status_is)}});
    table.set("authorStatus", {{"is", std::make_shared<FieldAuthorStatusVerb>(create_author_status_is)}});
    return table;
}

}  // namespace

const InsertionOrderedMap<std::string, ListOfFieldVerbs> MAP_OF_TEASE_FIELDNAME_TO_VERBS = make_field_table();

}  // namespace torvix

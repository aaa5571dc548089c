/*
 * Evaluates the conditions on enumerated fields and supplies the words their arguments are parsed
 * from. Each class decides in holds, which both perform_query and perform_test call, so the two
 * modes cannot disagree. Query mode passes the outcome on together with the property to record,
 * while test mode pushes the bare bool.
 */
#include "client/query/field_status_is.hpp"

#include "client/query/field_value_compare.hpp"

namespace torvix {

// The table is a function-local static, built on the first call, so the returned reference stays
// valid for later callers. The same goes for the two tables below.
const std::vector<std::pair<std::string, TotmCondition>>& list_of_totm_words() {
    static const std::vector<std::pair<std::string, TotmCondition>> words{
        {"winner", TotmCondition::WINNER}, {"nominee", TotmCondition::NOMINEE}, {"either", TotmCondition::EITHER}};
    return words;
}

const std::vector<std::pair<std::string, TeaseStatusCondition>>& list_of_tease_status_words() {
    static const std::vector<std::pair<std::string, TeaseStatusCondition>> words{
        {"active", TeaseStatusCondition::ACTIVE}, {"deleted", TeaseStatusCondition::DELETED}};
    return words;
}

const std::vector<std::pair<std::string, AuthorStatusCondition>>& list_of_author_status_words() {
    static const std::vector<std::pair<std::string, AuthorStatusCondition>> words{
        {"active", AuthorStatusCondition::ACTIVE},
        {"unknown", AuthorStatusCondition::UNKNOWN},
        {"gone", AuthorStatusCondition::GONE}};
    return words;
}

bool FieldTypeIs::holds(const Tease& tease) const { return tease.tease_type() == argument_; }

void FieldTypeIs::perform_query(MatchResultStack& stack, const Tease& tease) const {
    push_whole_field_result(stack, holds(tease), tease_property_);
}

void FieldTypeIs::perform_test(TruthStack& stack, const Tease& tease) const { stack.push(holds(tease)); }

bool FieldTotmIs::holds(const Tease& tease) const {
    const TotmStatus status = tease.totm_status();
    switch (argument_) {
        case TotmCondition::WINNER: return status == TotmStatus::WINNER;
        case TotmCondition::NOMINEE: return status == TotmStatus::NOMINEE;
        // Defined as anything but NONE, so a status value added later would also count as
        // "either".
        case TotmCondition::EITHER: return status != TotmStatus::NONE;
    }
    // Each enumerator returns inside the switch, so this is reached only if argument_ holds a
    // value outside the enumeration.
    return false;
}

void FieldTotmIs::perform_query(MatchResultStack& stack, const Tease& tease) const {
    push_whole_field_result(stack, holds(tease), TeaseProperty::TOTM_STATUS);
}

void FieldTotmIs::perform_test(TruthStack& stack, const Tease& tease) const { stack.push(holds(tease)); }

bool FieldStatusIs::holds(const Tease& tease) const {
    // Compares two bools, which covers both words: for a deleted tease DELETED gives true == true
    // and holds, while ACTIVE gives false == true and does not. For a tease that is not deleted,
    // ACTIVE gives false == false and holds.
    return (argument_ == TeaseStatusCondition::DELETED) == tease.is_deleted();
}

void FieldStatusIs::perform_query(MatchResultStack& stack, const Tease& tease) const {
    push_whole_field_result(stack, holds(tease), TeaseProperty::IS_DELETED);
}

void FieldStatusIs::perform_test(TruthStack& stack, const Tease& tease) const { stack.push(holds(tease)); }

// The status belongs to the tease's author, so it is independent of whether the tease itself is
// deleted.
bool FieldAuthorStatusIs::holds(const Tease& tease) const {
    const AuthorStatus status = tease.author().status();
    switch (argument_) {
        case AuthorStatusCondition::ACTIVE: return status == AuthorStatus::ACTIVE;
        case AuthorStatusCondition::UNKNOWN: return status == AuthorStatus::UNKNOWN;
        case AuthorStatusCondition::GONE: return status == AuthorStatus::GONE;
    }
    return false;
}

void FieldAuthorStatusIs::perform_query(MatchResultStack& stack, const Tease& tease) const {
    push_whole_field_result(stack, holds(tease), TeaseProperty::AUTHOR_STATUS);
}

void FieldAuthorStatusIs::perform_test(TruthStack& stack, const Tease& tease) const { stack.push(holds(tease)); }

}  // namespace torvix

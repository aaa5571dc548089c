#include "client/query/field_status_is.hpp"

#include "client/query/field_value_compare.hpp"

namespace torvix {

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

void FieldTypeIs::perform_query(MatchResultStack& stack, const Tease& tease) const {
    push_whole_field_result(stack, tease.tease_type() == argument_, tease_property_);
}

void FieldTotmIs::perform_query(MatchResultStack& stack, const Tease& tease) const {
    const TotmStatus status = tease.totm_status();
    bool holds = false;
    switch (argument_) {
        case TotmCondition::WINNER: holds = status == TotmStatus::WINNER; break;
        case TotmCondition::NOMINEE: holds = status == TotmStatus::NOMINEE; break;
        case TotmCondition::EITHER: holds = status != TotmStatus::NONE; break;
    }
    push_whole_field_result(stack, holds, TeaseProperty::TOTM_STATUS);
}

void FieldStatusIs::perform_query(MatchResultStack& stack, const Tease& tease) const {
    const bool holds = (argument_ == TeaseStatusCondition::DELETED) == tease.is_deleted();
    push_whole_field_result(stack, holds, TeaseProperty::IS_DELETED);
}

void FieldAuthorStatusIs::perform_query(MatchResultStack& stack, const Tease& tease) const {
    const AuthorStatus status = tease.author().status();
    bool holds = false;
    switch (argument_) {
        case AuthorStatusCondition::ACTIVE: holds = status == AuthorStatus::ACTIVE; break;
        case AuthorStatusCondition::UNKNOWN: holds = status == AuthorStatus::UNKNOWN; break;
        case AuthorStatusCondition::GONE: holds = status == AuthorStatus::GONE; break;
    }
    push_whole_field_result(stack, holds, TeaseProperty::AUTHOR_STATUS);
}

}  // namespace torvix

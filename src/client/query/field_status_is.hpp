#pragma once

#include <string>
#include <utility>
#include <vector>

#include "client/database/tease_enums.hpp"
#include "client/query/query.hpp"

namespace torvix {

// The words of the "TOTM type", "tease status" and "author status" arguments.
enum class TotmCondition { WINNER, NOMINEE, EITHER };
enum class TeaseStatusCondition { ACTIVE, DELETED };
enum class AuthorStatusCondition { ACTIVE, UNKNOWN, GONE };

// Word to condition, in the order they are offered.
[[nodiscard]] const std::vector<std::pair<std::string, TotmCondition>>& list_of_totm_words();
[[nodiscard]] const std::vector<std::pair<std::string, TeaseStatusCondition>>& list_of_tease_status_words();
[[nodiscard]] const std::vector<std::pair<std::string, AuthorStatusCondition>>& list_of_author_status_words();

// Conditions on enumerated fields; when they hold they record the whole-match marker on the
// property they are about.

class FieldTypeIs final : public IQuery {
public:
    FieldTypeIs(TeaseProperty tease_property, TeaseType argument) : tease_property_(tease_property), argument_(argument) {}
    void perform_query(MatchResultStack& stack, const Tease& tease) const override;
    [[nodiscard]] bool has_test() const override { return true; }
    void perform_test(TruthStack& stack, const Tease& tease) const override;

private:
    [[nodiscard]] bool holds(const Tease& tease) const;

    TeaseProperty tease_property_;
    TeaseType argument_;
};

class FieldTotmIs final : public IQuery {
public:
    explicit FieldTotmIs(TotmCondition argument) : argument_(argument) {}
    void perform_query(MatchResultStack& stack, const Tease& tease) const override;
    [[nodiscard]] bool has_test() const override { return true; }
    void perform_test(TruthStack& stack, const Tease& tease) const override;

private:
    [[nodiscard]] bool holds(const Tease& tease) const;

    TotmCondition argument_;
};

// Reads only the deleted flag, but records it as the field that matched.
class FieldStatusIs final : public IQuery {
public:
    explicit FieldStatusIs(TeaseStatusCondition argument) : argument_(argument) {}
    void perform_query(MatchResultStack& stack, const Tease& tease) const override;
    [[nodiscard]] bool has_test() const override { return true; }
    void perform_test(TruthStack& stack, const Tease& tease) const override;

private:
    [[nodiscard]] bool holds(const Tease& tease) const;

    TeaseStatusCondition argument_;
};

class FieldAuthorStatusIs final : public IQuery {
public:
    explicit FieldAuthorStatusIs(AuthorStatusCondition argument) : argument_(argument) {}
    void perform_query(MatchResultStack& stack, const Tease& tease) const override;
    [[nodiscard]] bool has_test() const override { return true; }
    void perform_test(TruthStack& stack, const Tease& tease) const override;

private:
    [[nodiscard]] bool holds(const Tease& tease) const;

    AuthorStatusCondition argument_;
};

}  // namespace torvix

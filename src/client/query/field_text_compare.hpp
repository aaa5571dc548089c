#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "client/query/query.hpp"
#include "client/query/text_search.hpp"
#include "common/types/compiled_regex.hpp"

namespace torvix {

// Conditions on text fields: the title, summary, author name (and thumbnail address).
// "is" and "contains" compare lower-cased texts; the argument is lower-cased once when the
// condition is built. An empty "contains" argument is found in every text but marks no
// characters, so the condition holds for every tease and records no field match.

class FieldStrIs final : public IQuery {
public:
    FieldStrIs(TeaseProperty tease_property, std::string_view argument)
        : tease_property_(tease_property), lower_cased_argument_(lower_case_text(argument)) {}
    void perform_query(MatchResultStack& stack, const Tease& tease) const override;
    [[nodiscard]] bool has_test() const override { return true; }
    void perform_test(TruthStack& stack, const Tease& tease) const override;

private:
    TeaseProperty tease_property_;
    std::string lower_cased_argument_;
};

class FieldStrContains final : public IQuery {
public:
    FieldStrContains(TeaseProperty tease_property, std::string_view argument)
        : tease_property_(tease_property), searcher_(lower_case_text(argument)) {}
    void perform_query(MatchResultStack& stack, const Tease& tease) const override;
    [[nodiscard]] bool has_test() const override { return true; }
    void perform_test(TruthStack& stack, const Tease& tease) const override;

private:
    TeaseProperty tease_property_;
    LiteralSearcher searcher_;
};

// Searches the unchanged text with the compiled pattern.
class FieldStrMatches final : public IQuery {
public:
    FieldStrMatches(TeaseProperty tease_property, std::shared_ptr<const CompiledRegex> regex)
        : tease_property_(tease_property), regex_(std::move(regex)) {}
    void perform_query(MatchResultStack& stack, const Tease& tease) const override;
    [[nodiscard]] bool has_test() const override { return true; }
    void perform_test(TruthStack& stack, const Tease& tease) const override;

private:
    TeaseProperty tease_property_;
    std::shared_ptr<const CompiledRegex> regex_;
};

// The lower-cased text of a text property of the tease.
[[nodiscard]] std::string_view lower_cased_text_of(QueryResources& resources, TeaseProperty tease_property,
                                                   const Tease& tease);

}  // namespace torvix

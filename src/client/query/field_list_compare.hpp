#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "client/query/query.hpp"
#include "client/query/regex_prefilter.hpp"
#include "client/query/text_search.hpp"
#include "common/types/compiled_regex.hpp"

namespace torvix {

// Conditions on the tag list and on the page texts. Each records one field match per element
// (tag or page) that matched, in list order. "is" and "contains" compare lower-cased texts; an
// empty "contains" argument is found in every element without marking characters, so it holds
// for a tease with at least one element and records no field match.

class FieldStrListIs final : public IQuery {
public:
    FieldStrListIs(TeaseProperty tease_property, std::string_view argument)
        : tease_property_(tease_property), lower_cased_argument_(lower_case_text(argument)) {}
    void perform_query(MatchResultStack& stack, const Tease& tease) const override;
    [[nodiscard]] bool has_test() const override { return true; }
    void perform_test(TruthStack& stack, const Tease& tease) const override;

private:
    TeaseProperty tease_property_;
    std::string lower_cased_argument_;
};

class FieldStrListContains final : public IQuery {
public:
    FieldStrListContains(TeaseProperty tease_property, std::string_view argument)
        : tease_property_(tease_property), searcher_(lower_case_text(argument)) {}
    void perform_query(MatchResultStack& stack, const Tease& tease) const override;
    [[nodiscard]] bool has_test() const override { return true; }
    void perform_test(TruthStack& stack, const Tease& tease) const override;

private:
    TeaseProperty tease_property_;
    LiteralSearcher searcher_;
};

class FieldStrListMatches final : public IQuery {
public:
    FieldStrListMatches(TeaseProperty tease_property, std::shared_ptr<const CompiledRegex> regex)
        : tease_property_(tease_property), regex_(std::move(regex)) {}
    void perform_query(MatchResultStack& stack, const Tease& tease) const override;
    [[nodiscard]] bool has_test() const override { return true; }
    void perform_test(TruthStack& stack, const Tease& tease) const override;

private:
    TeaseProperty tease_property_;
    std::shared_ptr<const CompiledRegex> regex_;
};

class FieldPageListContains final : public IQuery {
public:
    explicit FieldPageListContains(std::string_view argument) : searcher_(lower_case_text(argument)) {}
    void perform_query(MatchResultStack& stack, const Tease& tease) const override;

private:
    LiteralSearcher searcher_;
};

class FieldPageListMatches final : public IQuery {
public:
    explicit FieldPageListMatches(std::shared_ptr<const CompiledRegex> regex)
        : regex_(std::move(regex)), prefilter_(*regex_) {}
    void perform_query(MatchResultStack& stack, const Tease& tease) const override;

private:
    std::shared_ptr<const CompiledRegex> regex_;
    RegexPrefilter prefilter_;
};

}  // namespace torvix

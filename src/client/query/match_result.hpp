#pragma once

#include <utility>

#include "client/query/field_match.hpp"

namespace torvix {

// What one query node found for one tease.
class IMatchResult {
public:
    virtual ~IMatchResult() = default;
    [[nodiscard]] virtual bool is_match() const = 0;
    [[nodiscard]] virtual int get_match_count() const = 0;
};

// The condition holds; the field matches say where (possibly nowhere, as for "not").
class TrueMatchResult final : public IMatchResult {
public:
    TrueMatchResult() = default;
    explicit TrueMatchResult(ListOfFieldMatches list_of_field_matches)
        : list_of_field_matches_(std::move(list_of_field_matches)) {}

    [[nodiscard]] bool is_match() const override { return true; }
    // The number of spans in all field matches.
    [[nodiscard]] int get_match_count() const override { return count_spans(list_of_field_matches_); }

    [[nodiscard]] ListOfFieldMatches& list_of_field_matches() { return list_of_field_matches_; }
    [[nodiscard]] const ListOfFieldMatches& list_of_field_matches() const { return list_of_field_matches_; }

private:
    ListOfFieldMatches list_of_field_matches_;
};

class FalseMatchResult final : public IMatchResult {
public:
    [[nodiscard]] bool is_match() const override { return false; }
    [[nodiscard]] int get_match_count() const override { return 0; }
};

}  // namespace torvix

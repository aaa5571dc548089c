#pragma once

#include <cstdint>

#include "client/query/comparison.hpp"
#include "client/query/query.hpp"
#include "common/types/partial_date.hpp"

namespace torvix {

// Conditions that compare a field as a whole; when they hold they record the whole-match marker
// on the property.

// An integer property (tease id, author id) against an unsigned integer.
class FieldUnsignedIntCompare final : public IQuery {
public:
    FieldUnsignedIntCompare(TeaseProperty tease_property, Comparison comparison, std::int64_t argument)
        : tease_property_(tease_property), comparison_(comparison), argument_(argument) {}
    void perform_query(MatchResultStack& stack, const Tease& tease) const override;
    [[nodiscard]] bool has_test() const override { return true; }
    void perform_test(TruthStack& stack, const Tease& tease) const override;

private:
    [[nodiscard]] bool holds(const Tease& tease) const;

    TeaseProperty tease_property_;
    Comparison comparison_;
    std::int64_t argument_;
};

// A floating-point property (the rating) against an unsigned number.
class FieldUnsignedFloatCompare final : public IQuery {
public:
    FieldUnsignedFloatCompare(TeaseProperty tease_property, Comparison comparison, double argument)
        : tease_property_(tease_property), comparison_(comparison), argument_(argument) {}
    void perform_query(MatchResultStack& stack, const Tease& tease) const override;
    [[nodiscard]] bool has_test() const override { return true; }
    void perform_test(TruthStack& stack, const Tease& tease) const override;

private:
    [[nodiscard]] bool holds(const Tease& tease) const;

    TeaseProperty tease_property_;
    Comparison comparison_;
    double argument_;
};

// A date property against the period of a partial date.
class FieldDateCompare final : public IQuery {
public:
    FieldDateCompare(TeaseProperty tease_property, Comparison comparison, PartialDate argument)
        : tease_property_(tease_property), comparison_(comparison), argument_(argument) {}
    void perform_query(MatchResultStack& stack, const Tease& tease) const override;
    [[nodiscard]] bool has_test() const override { return true; }
    void perform_test(TruthStack& stack, const Tease& tease) const override;

private:
    [[nodiscard]] bool holds(const Tease& tease) const;

    TeaseProperty tease_property_;
    Comparison comparison_;
    PartialDate argument_;
};

// Pushes a true result with the whole-match marker on the property, or a false result.
void push_whole_field_result(MatchResultStack& stack, bool holds, TeaseProperty tease_property);

}  // namespace torvix

#pragma once

#include <memory>

#include "client/query/field_predicates.hpp"

namespace torvix {

// A verb of a field: builds the condition, which pops its own argument from the stream.
class IFieldVerb {
public:
    virtual ~IFieldVerb() = default;
    [[nodiscard]] virtual std::shared_ptr<const IQuery> create_query(ArgTokenStream& stream) const = 0;
};

// A verb on a property with a comparison: the numeric and date verbs.
template <typename Predicate>
class FieldCompareVerb final : public IFieldVerb {
public:
    FieldCompareVerb(TeaseProperty tease_property, Predicate predicate, Comparison comparison)
        : tease_property_(tease_property), predicate_(predicate), comparison_(comparison) {}
    [[nodiscard]] std::shared_ptr<const IQuery> create_query(ArgTokenStream& stream) const override {
        return predicate_(tease_property_, stream, comparison_);
    }

private:
    TeaseProperty tease_property_;
    Predicate predicate_;
    Comparison comparison_;
};

// A verb on a property: the text, tag-list and tease-type verbs.
template <typename Predicate>
class FieldPropertyVerb final : public IFieldVerb {
public:
    FieldPropertyVerb(TeaseProperty tease_property, Predicate predicate)
        : tease_property_(tease_property), predicate_(predicate) {}
    [[nodiscard]] std::shared_ptr<const IQuery> create_query(ArgTokenStream& stream) const override {
        return predicate_(tease_property_, stream);
    }

private:
    TeaseProperty tease_property_;
    Predicate predicate_;
};

// A verb whose condition knows its field: tease of the month, status, author status and pages.
template <typename Predicate>
class FieldFixedVerb final : public IFieldVerb {
public:
    explicit FieldFixedVerb(Predicate predicate) : predicate_(predicate) {}
    [[nodiscard]] std::shared_ptr<const IQuery> create_query(ArgTokenStream& stream) const override {
        return predicate_(stream);
    }

private:
    Predicate predicate_;
};

// The verb kinds by the way their condition is built.
using FieldIntVerb = FieldCompareVerb<IFieldIntPredicate>;
using FieldFloatVerb = FieldCompareVerb<IFieldFloatPredicate>;
using FieldDateVerb = FieldCompareVerb<IFieldDatePredicate>;
using FieldStrVerb = FieldPropertyVerb<IFieldStrPredicate>;
using FieldStrListVerb = FieldPropertyVerb<IFieldStrListPredicate>;
using FieldTypeVerb = FieldPropertyVerb<IFieldTypePredicate>;
using FieldTotmVerb = FieldFixedVerb<IFieldTotmPredicate>;
using FieldStatusVerb = FieldFixedVerb<IFieldStatusPredicate>;
using FieldAuthorStatusVerb = FieldFixedVerb<IFieldAuthorStatusPredicate>;
using FieldPageListVerb = FieldFixedVerb<IFieldPageListPredicate>;

}  // namespace torvix

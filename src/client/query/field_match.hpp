#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "client/database/tease.hpp"
#include "client/database/tease_property.hpp"
#include "client/query/indices.hpp"

namespace torvix {

enum class FieldMatchKind { ITEM, LIST, PAGE_LIST };

// Where one condition matched: the spans, in the order found. The span list stays modifiable
// because the boolean operators append to it when they merge results.
class IFieldMatch {
public:
    using Indices = torvix::Indices;

    virtual ~IFieldMatch() = default;
    [[nodiscard]] virtual FieldMatchKind kind() const = 0;

    [[nodiscard]] std::vector<Indices>& list_of_indices() { return list_of_indices_; }
    [[nodiscard]] const std::vector<Indices>& list_of_indices() const { return list_of_indices_; }

protected:
    explicit IFieldMatch(std::vector<Indices> list_of_indices) : list_of_indices_(std::move(list_of_indices)) {}
    IFieldMatch(const IFieldMatch&) = default;
    IFieldMatch& operator=(const IFieldMatch&) = default;

private:
    std::vector<Indices> list_of_indices_;
};

using FieldMatchPtr = std::shared_ptr<IFieldMatch>;
using ListOfFieldMatches = std::vector<FieldMatchPtr>;

// A match in a single-valued field.
class FieldItemMatch final : public IFieldMatch {
public:
    FieldItemMatch(TeaseProperty tease_property, std::vector<Indices> list_of_indices)
        : IFieldMatch(std::move(list_of_indices)), tease_property_(tease_property) {}

    [[nodiscard]] FieldMatchKind kind() const override { return FieldMatchKind::ITEM; }
    [[nodiscard]] TeaseProperty tease_property() const { return tease_property_; }

private:
    TeaseProperty tease_property_;
};

// A match in one element (block) of a list-of-texts field such as the tags.
class FieldListMatch final : public IFieldMatch {
public:
    FieldListMatch(TeaseProperty tease_property, int index_of_block, std::vector<Indices> list_of_indices)
        : IFieldMatch(std::move(list_of_indices)), tease_property_(tease_property), index_of_block_(index_of_block) {}

    [[nodiscard]] FieldMatchKind kind() const override { return FieldMatchKind::LIST; }
    [[nodiscard]] TeaseProperty tease_property() const { return tease_property_; }
    [[nodiscard]] int index_of_block() const { return index_of_block_; }

private:
    TeaseProperty tease_property_;
    int index_of_block_;
};

// A match in the text of one page. The page is identified by address, not by content.
class FieldPageListMatch final : public IFieldMatch {
public:
    FieldPageListMatch(const TeasePage& page, int index_of_page, std::vector<Indices> list_of_indices)
        : IFieldMatch(std::move(list_of_indices)), page_(&page), index_of_page_(index_of_page) {}

    [[nodiscard]] FieldMatchKind kind() const override { return FieldMatchKind::PAGE_LIST; }
    [[nodiscard]] const TeasePage& page() const { return *page_; }
    [[nodiscard]] int index_of_page() const { return index_of_page_; }

private:
    const TeasePage* page_;
    int index_of_page_;
};

// Total number of spans over all the field matches.
[[nodiscard]] int count_spans(const ListOfFieldMatches& list_of_field_matches);

}  // namespace torvix

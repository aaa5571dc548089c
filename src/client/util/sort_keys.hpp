/*
 * Defines the keys by which tease matches are sorted. An ISortKey gives a three-way answer for two
 * matches and knows no direction; OrderedSortKey wraps such a key and inverts its answer for
 * descending order. Concrete keys carry no state that changes, so one shared object of each can
 * serve many ordered keys, which point to it and do not own it.
 */
#pragma once

#include <memory>

#include "client/database/tease_property.hpp"
#include "client/query/tease_match.hpp"

namespace torvix {

// invert negates these numbers, so less and more must stay opposite and same must stay zero.
enum class SortCompareResult { LEFT_IS_LESS = -1, BOTH_ARE_SAME = 0, LEFT_IS_MORE = 1 };

// Less and more swap; same stays same.
[[nodiscard]] constexpr SortCompareResult invert(SortCompareResult result) {
    // LEFT_IS_LESS is -1 and becomes 1, LEFT_IS_MORE; zero stays zero.
    return static_cast<SortCompareResult>(-static_cast<int>(result));
}

// The plain three-way rule.
template <typename T>
[[nodiscard]] constexpr SortCompareResult compare_values(const T& left, const T& right) {
    // Only operator< is needed of T. Values of which neither is less than the other count as same.
    if (left < right) return SortCompareResult::LEFT_IS_LESS;
    if (right < left) return SortCompareResult::LEFT_IS_MORE;
    return SortCompareResult::BOTH_ARE_SAME;
}

// An implementation must be consistent: swapping the two matches must invert the answer, and same
// must hold across a chain of equal matches, because the standard sort algorithms rely on such an
// order.
class ISortKey {
public:
    virtual ~ISortKey() = default;
    [[nodiscard]] virtual SortCompareResult compare(const TeaseMatch& left, const TeaseMatch& right) const = 0;
};

// Compares one property of the two teases, read through its accessor.
class TeasePropertySortKey final : public ISortKey {
public:
    explicit TeasePropertySortKey(TeaseProperty tease_property) : tease_property_(tease_property) {}
    [[nodiscard]] SortCompareResult compare(const TeaseMatch& left, const TeaseMatch& right) const override;
    [[nodiscard]] TeaseProperty tease_property() const { return tease_property_; }

private:
    TeaseProperty tease_property_;
};

// Ranks by the numeric value of the tease's status, which is not read as a tease property.
class TotmStatusSortKey final : public ISortKey {
public:
    [[nodiscard]] SortCompareResult compare(const TeaseMatch& left, const TeaseMatch& right) const override;
};

// Ranks by a figure of the match itself, so the same tease can rank differently in another query.
class MatchCountSortKey final : public ISortKey {
public:
    [[nodiscard]] SortCompareResult compare(const TeaseMatch& left, const TeaseMatch& right) const override;
};

// Ranks by the status of the tease's author, not that of the tease.
class AuthorStatusSortKey final : public ISortKey {
public:
    [[nodiscard]] SortCompareResult compare(const TeaseMatch& left, const TeaseMatch& right) const override;
};

// A key with a direction.
class OrderedSortKey final : public ISortKey {
public:
    // Only the address is kept, so the key must outlive this object and its copies. Pass one of
    // the shared keys, not a temporary.
    OrderedSortKey(const ISortKey& original_sort_key, bool is_ascending)
        : original_sort_key_(&original_sort_key), is_ascending_(is_ascending) {}

    [[nodiscard]] const ISortKey& original_sort_key() const { return *original_sort_key_; }
    [[nodiscard]] bool is_ascending() const { return is_ascending_; }
    [[nodiscard]] SortCompareResult compare(const TeaseMatch& left, const TeaseMatch& right) const override {
        const SortCompareResult result = original_sort_key_->compare(left, right);
        // Inverting the answer leaves ties as ties, so a later key still gets to decide them in
        // descending order.
        return is_ascending_ ? result : invert(result);
    }

    // The same shared key in the same direction.
    friend bool operator==(const OrderedSortKey& left, const OrderedSortKey& right) {
        // Keys are compared by address: two separate key objects for the same property count as
        // different.
        return left.original_sort_key_ == right.original_sort_key_ && left.is_ascending_ == right.is_ascending_;
    }

private:
    // A pointer and not a reference, so that ordered keys can be assigned, as containers may need
    // when they move elements.
    const ISortKey* original_sort_key_;
    bool is_ascending_;
};

// The sixteen shared keys.
extern const TeasePropertySortKey TEASE_ID_SORT_KEY;
extern const TeasePropertySortKey TEASE_STATUS_SORT_KEY;
extern const TeasePropertySortKey AUTHOR_ID_SORT_KEY;
extern const TeasePropertySortKey AUTHOR_NAME_SORT_KEY;
extern const AuthorStatusSortKey AUTHOR_STATUS_SORT_KEY;
extern const TeasePropertySortKey DATE_SORT_KEY;
extern const TeasePropertySortKey TITLE_SORT_KEY;
extern const TeasePropertySortKey RATING_SORT_KEY;
extern const TeasePropertySortKey TYPE_SORT_KEY;
extern const TotmStatusSortKey TOTM_SORT_KEY;
extern const MatchCountSortKey MATCH_COUNT_SORT_KEY;
extern const TeasePropertySortKey WORDS_SORT_KEY;
extern const TeasePropertySortKey IMAGES_SORT_KEY;
extern const TeasePropertySortKey UNIQUE_IMAGES_SORT_KEY;
extern const TeasePropertySortKey AUDIO_SORT_KEY;
extern const TeasePropertySortKey UNIQUE_AUDIO_SORT_KEY;

}  // namespace torvix

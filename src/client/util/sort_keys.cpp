/*
 * Implements the comparisons behind the sort keys and defines the shared key objects. A property
 * key reads the same property from both teases and lets ValueComparer choose the rule for that
 * kind of value; the other keys compare a number taken straight from the match, its tease or the
 * author. All of them end in compare_values, so they agree on what less, more and same mean.
 */
#include "client/util/sort_keys.hpp"

#include <string_view>

#include "common/util/enum_names.hpp"

namespace torvix {

namespace {

// Compares two values of the same property kind; texts compare by bytes, which for UTF-8 is
// code-point order, and tease types by their short codes.
struct ValueComparer {
    // The general rule; the two overloads below are more specific and win for tease types and for
    // spans.
    template <typename T>
    SortCompareResult operator()(const T& left, const T& right) const {
        return compare_values(left, right);
    }
    SortCompareResult operator()(const TeaseType& left, const TeaseType& right) const {
        return compare_values(value_text_of(left), value_text_of(right));
    }
    template <typename T>
    SortCompareResult operator()(const std::span<const T>& left, const std::span<const T>& right) const {
        // Lists are ranked by length alone, so two lists of three different items compare as same.
        return compare_values(left.size(), right.size());
    }
};

}  // namespace

SortCompareResult TeasePropertySortKey::compare(const TeaseMatch& left, const TeaseMatch& right) const {
    const TeasePropertyValue left_value = get_value_of_tease_property(tease_property_, left.tease());
    const TeasePropertyValue right_value = get_value_of_tease_property(tease_property_, right.tease());
    return std::visit(
        [&](const auto& left_alternative) {
            using T = std::decay_t<decltype(left_alternative)>;
            // Both values come from the same property, so the right one is expected to hold the
            // same alternative as the left; std::get throws std::bad_variant_access if it does
            // not.
            return ValueComparer{}(left_alternative, std::get<T>(right_value));
        },
        left_value);
}

SortCompareResult TotmStatusSortKey::compare(const TeaseMatch& left, const TeaseMatch& right) const {
    // The order is that of the enumerators' numeric values, so renumbering them changes how teases
    // sort.
    return compare_values(static_cast<int>(left.tease().totm_status()), static_cast<int>(right.tease().totm_status()));
}

SortCompareResult MatchCountSortKey::compare(const TeaseMatch& left, const TeaseMatch& right) const {
    return compare_values(left.get_match_count(), right.get_match_count());
}

SortCompareResult AuthorStatusSortKey::compare(const TeaseMatch& left, const TeaseMatch& right) const {
    // This too follows the numeric values of the enumerators.
    return compare_values(static_cast<int>(left.tease().author().status()),
                          static_cast<int>(right.tease().author().status()));
}

// Ordered keys refer to these objects by address, so each must stay a single object. The extern
// declarations in the header are what give these constants external linkage; a const at namespace
// scope is otherwise private to its source file.
const TeasePropertySortKey TEASE_ID_SORT_KEY{TeaseProperty::TEASE_ID};
const TeasePropertySortKey TEASE_STATUS_SORT_KEY{TeaseProperty::IS_DELETED};
const TeasePropertySortKey AUTHOR_ID_SORT_KEY{TeaseProperty::AUTHOR_ID};
const TeasePropertySortKey AUTHOR_NAME_SORT_KEY{TeaseProperty::AUTHOR_NAME};
const AuthorStatusSortKey AUTHOR_STATUS_SORT_KEY{};
const TeasePropertySortKey DATE_SORT_KEY{TeaseProperty::DATE};
const TeasePropertySortKey TITLE_SORT_KEY{TeaseProperty::TITLE};
const TeasePropertySortKey RATING_SORT_KEY{TeaseProperty::RATING};
const TeasePropertySortKey TYPE_SORT_KEY{TeaseProperty::TEASE_TYPE};
const TotmStatusSortKey TOTM_SORT_KEY{};
const MatchCountSortKey MATCH_COUNT_SORT_KEY{};
const TeasePropertySortKey WORDS_SORT_KEY{TeaseProperty::WORD_COUNT};
const TeasePropertySortKey IMAGES_SORT_KEY{TeaseProperty::COUNT_OF_IMAGES};
const TeasePropertySortKey UNIQUE_IMAGES_SORT_KEY{TeaseProperty::COUNT_OF_UNIQUE_IMAGES};
const TeasePropertySortKey AUDIO_SORT_KEY{TeaseProperty::COUNT_OF_AUDIO};
const TeasePropertySortKey UNIQUE_AUDIO_SORT_KEY{TeaseProperty::COUNT_OF_UNIQUE_AUDIO};

}  // namespace torvix

#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "client/database/tease.hpp"

namespace torvix {

// Entries keyed by text, in the order each key was first met in the catalogue.
template <typename Value>
using OrderedTally = std::vector<std::pair<std::string, Value>>;

struct TotmStats {
    std::string author_name;
    std::int64_t wins = 0;
    std::int64_t nominations = 0;
};

// Summary figures of the catalogue. Each group of figures is computed in one pass the first time
// one of its accessors is read, then kept. Every figure but the tease count, the dates and the
// tease list leaves deleted teases out; per-author figures leave out teases without an author name.
// Not thread-safe: it serves the GUI thread.
class DatabaseStats {
public:
    // The teases must outlive the statistics.
    explicit DatabaseStats(std::span<const Tease> list_of_teases);

    [[nodiscard]] std::size_t number_of_teases() const { return list_of_teases_.size(); }
    [[nodiscard]] std::span<const Tease> list_of_teases() const { return list_of_teases_; }
    [[nodiscard]] std::optional<std::chrono::year_month_day> newest_tease_date() const;
    [[nodiscard]] std::optional<std::chrono::year_month_day> oldest_tease_date() const;

    [[nodiscard]] std::int64_t count_of_deleted_teases() const;
    [[nodiscard]] const OrderedTally<std::int64_t>& map_of_tag_to_occurrence_count() const;
    [[nodiscard]] const OrderedTally<std::int64_t>& map_of_author_to_tease_count() const;
    [[nodiscard]] std::int64_t count_of_missing_authors() const;
    [[nodiscard]] std::int64_t total_count_of_words() const;
    [[nodiscard]] const OrderedTally<std::int64_t>& map_of_author_to_word_count() const;
    [[nodiscard]] const OrderedTally<TotmStats>& map_of_author_to_totm_stats() const;
    [[nodiscard]] std::int64_t count_of_totm_winners() const;
    [[nodiscard]] std::int64_t count_of_totm_nominees() const;
    [[nodiscard]] const std::vector<const Tease*>& list_of_teases_by_decreasing_image_count() const;
    [[nodiscard]] const std::vector<const Tease*>& list_of_teases_by_decreasing_audio_count() const;

private:
    struct AuthorTeaseCounts {
        OrderedTally<std::int64_t> map_of_author_to_tease_count;
        std::int64_t count_of_missing_authors = 0;
    };
    struct WordCounts {
        std::int64_t total_count_of_words = 0;
        OrderedTally<std::int64_t> map_of_author_to_word_count;
    };
    struct TotmCounts {
        OrderedTally<TotmStats> map_of_author_to_totm_stats;
        std::int64_t count_of_totm_winners = 0;
        std::int64_t count_of_totm_nominees = 0;
    };

    const std::pair<std::optional<std::chrono::year_month_day>, std::optional<std::chrono::year_month_day>>&
    date_range() const;
    const AuthorTeaseCounts& author_tease_counts() const;
    const WordCounts& word_counts() const;
    const TotmCounts& totm_counts() const;
    std::vector<const Tease*> non_deleted_teases_by_decreasing(
        const std::function<std::pair<std::int64_t, std::int64_t>(const Tease&)>& key) const;

    std::span<const Tease> list_of_teases_;
    // Lazily computed groups.
    mutable std::optional<
        std::pair<std::optional<std::chrono::year_month_day>, std::optional<std::chrono::year_month_day>>>
        date_range_;
    mutable std::optional<std::int64_t> count_of_deleted_teases_;
    mutable std::optional<OrderedTally<std::int64_t>> map_of_tag_to_occurrence_count_;
    mutable std::optional<AuthorTeaseCounts> author_tease_counts_;
    mutable std::optional<WordCounts> word_counts_;
    mutable std::optional<TotmCounts> totm_counts_;
    mutable std::optional<std::vector<const Tease*>> by_image_count_;
    mutable std::optional<std::vector<const Tease*>> by_audio_count_;
};

// Rankings shown by the statistics window: the first `limit` entries by decreasing value, ties in
// the order the entries were first met.
[[nodiscard]] std::vector<std::pair<std::string, std::int64_t>> top_counts(const OrderedTally<std::int64_t>& tally,
                                                                           std::size_t limit);
// Authors with at least one win, by wins then nominations, both decreasing; no limit.
[[nodiscard]] std::vector<TotmStats> award_winners(const OrderedTally<TotmStats>& tally);
// All teases, deleted included, by decreasing word count; ties in catalogue order.
[[nodiscard]] std::vector<const Tease*> teases_by_decreasing_word_count(std::span<const Tease> list_of_teases,
                                                                        std::size_t limit);

}  // namespace torvix

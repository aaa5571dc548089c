/*
 * Computes statistics over a list of teases on demand and keeps each result. A getter goes through
 * a helper that fills an optional on the first call and returns the stored value afterwards.
 * Figures that belong together, such as total words and words per author, come from a single pass.
 * Nothing here resets a stored result, so the teases must not change once a figure has been read.
 * Tallies keep their keys in order of first appearance, and the free functions at the end turn
 * tallies or teases into rankings.
 */
#include "client/util/database_stats.hpp"

#include <algorithm>
#include <unordered_map>

namespace torvix {
namespace {

// Adds to the entry of `key`, creating it at the end when new; `index` finds entries in O(1).
template <typename Value>
Value& entry_of(OrderedTally<Value>& tally, std::unordered_map<std::string, std::size_t>& index,
                const std::string& key) {
    // The current size is the position the new entry is about to get, so entries may only be
    // appended while the index is in use. The keys b, a, b create entries 0 and 1, and the third
    // call returns entry 0 again.
    const auto [it, inserted] = index.try_emplace(key, tally.size());
    if (inserted) tally.emplace_back(key, Value{});
    return tally[it->second].second;
}

}  // namespace

// Keeps only a span, so the caller's teases must outlive this object and the tease pointers it
// returns.
DatabaseStats::DatabaseStats(std::span<const Tease> list_of_teases) : list_of_teases_(list_of_teases) {}

// The pair is newest first, then oldest. Deleted teases count here, unlike in the tallies below.
// An empty list stores a pair of empty dates, which still marks the range as computed.
const std::pair<std::optional<std::chrono::year_month_day>, std::optional<std::chrono::year_month_day>>&
DatabaseStats::date_range() const {
    if (!date_range_) {
        std::optional<std::chrono::year_month_day> newest;
        std::optional<std::chrono::year_month_day> oldest;
        for (const Tease& tease : list_of_teases_) {
            if (!newest || tease.date() > *newest) newest = tease.date();
            if (!oldest || tease.date() < *oldest) oldest = tease.date();
        }
        date_range_.emplace(newest, oldest);
    }
    return *date_range_;
}

std::optional<std::chrono::year_month_day> DatabaseStats::newest_tease_date() const {
    return date_range().first;
}

std::optional<std::chrono::year_month_day> DatabaseStats::oldest_tease_date() const {
    return date_range().second;
}

std::int64_t DatabaseStats::count_of_deleted_teases() const {
    // The optional tells "not yet counted" apart from a count of 0.
    if (!count_of_deleted_teases_) {
        count_of_deleted_teases_ = std::count_if(list_of_teases_.begin(), list_of_teases_.end(),
                                                 [](const Tease& tease) { return tease.is_deleted(); });
    }
    return *count_of_deleted_teases_;
}

const OrderedTally<std::int64_t>& DatabaseStats::map_of_tag_to_occurrence_count() const {
    if (!map_of_tag_to_occurrence_count_) {
        // Built in a local and stored only when complete, so an exception during the scan leaves
        // the cache empty and the next call starts afresh.
        OrderedTally<std::int64_t> tally;
        std::unordered_map<std::string, std::size_t> index;
        for (const Tease& tease : list_of_teases_) {
            if (tease.is_deleted()) continue;
            // Counts occurrences, not teases: a tag listed twice in one tease adds 2.
            for (const std::string& tag : tease.list_of_tags()) ++entry_of(tally, index, tag);
        }
        map_of_tag_to_occurrence_count_ = std::move(tally);
    }
    return *map_of_tag_to_occurrence_count_;
}

const DatabaseStats::AuthorTeaseCounts& DatabaseStats::author_tease_counts() const {
    if (!author_tease_counts_) {
        AuthorTeaseCounts counts;
        std::unordered_map<std::string, std::size_t> index;
        for (const Tease& tease : list_of_teases_) {
            if (tease.is_deleted()) continue;
            const std::string& name = tease.author().name();
            // Teases without an author name are counted apart, so the author counts plus this
            // number equal the number of non-deleted teases. Names A, none, A, B give A 2, B 1 and
            // one missing.
            if (name.empty()) {
                ++counts.count_of_missing_authors;
            } else {
                ++entry_of(counts.map_of_author_to_tease_count, index, name);
            }
        }
        author_tease_counts_ = std::move(counts);
    }
    return *author_tease_counts_;
}

const OrderedTally<std::int64_t>& DatabaseStats::map_of_author_to_tease_count() const {
    return author_tease_counts().map_of_author_to_tease_count;
}

std::int64_t DatabaseStats::count_of_missing_authors() const {
    return author_tease_counts().count_of_missing_authors;
}

const DatabaseStats::WordCounts& DatabaseStats::word_counts() const {
    if (!word_counts_) {
        WordCounts counts;
        std::unordered_map<std::string, std::size_t> index;
        for (const Tease& tease : list_of_teases_) {
            if (tease.is_deleted()) continue;
            // Added before the name is looked at, so the total includes teases without an author
            // name and can exceed the sum over the authors.
            counts.total_count_of_words += tease.word_count();
            const std::string& name = tease.author().name();
            if (!name.empty()) entry_of(counts.map_of_author_to_word_count, index, name) += tease.word_count();
        }
        word_counts_ = std::move(counts);
    }
    return *word_counts_;
}

std::int64_t DatabaseStats::total_count_of_words() const {
    return word_counts().total_count_of_words;
}

const OrderedTally<std::int64_t>& DatabaseStats::map_of_author_to_word_count() const {
    return word_counts().map_of_author_to_word_count;
}

const DatabaseStats::TotmCounts& DatabaseStats::totm_counts() const {
    if (!totm_counts_) {
        TotmCounts counts;
        std::unordered_map<std::string, std::size_t> index;
        for (const Tease& tease : list_of_teases_) {
            if (tease.is_deleted()) continue;
            const TotmStatus status = tease.totm_status();
            if (status == TotmStatus::NONE) continue;
            // A winner is not also counted as a nominee: each tease raises exactly one of the two
            // totals, and any status other than NONE and WINNER counts as a nomination.
            const bool is_winner = status == TotmStatus::WINNER;
            ++(is_winner ? counts.count_of_totm_winners : counts.count_of_totm_nominees);
            const std::string& name = tease.author().name();
            // Comes after the totals, so a tease without an author name counts there but gets no
            // author entry.
            if (name.empty()) continue;
            TotmStats& stats = entry_of(counts.map_of_author_to_totm_stats, index, name);
            stats.author_name = name;
            ++(is_winner ? stats.wins : stats.nominations);
        }
        totm_counts_ = std::move(counts);
    }
    return *totm_counts_;
}

const OrderedTally<TotmStats>& DatabaseStats::map_of_author_to_totm_stats() const {
    return totm_counts().map_of_author_to_totm_stats;
}

std::int64_t DatabaseStats::count_of_totm_winners() const {
    return totm_counts().count_of_totm_winners;
}

std::int64_t DatabaseStats::count_of_totm_nominees() const {
    return totm_counts().count_of_totm_nominees;
}

// Sorts by the first number of the key, with the second breaking ties; teases equal in both keep
// their list order. The key is computed anew for each comparison, so it must return the same pair
// for the same tease throughout.
std::vector<const Tease*> DatabaseStats::non_deleted_teases_by_decreasing(
    const std::function<std::pair<std::int64_t, std::int64_t>(const Tease&)>& key) const {
    std::vector<const Tease*> teases;
    for (const Tease& tease : list_of_teases_) {
        if (!tease.is_deleted()) teases.push_back(&tease);
    }
    std::stable_sort(teases.begin(), teases.end(),
                     [&](const Tease* left, const Tease* right) { return key(*left) > key(*right); });
    return teases;
}

const std::vector<const Tease*>& DatabaseStats::list_of_teases_by_decreasing_image_count() const {
    if (!by_image_count_) {
        // Unique images decide and all images break ties: (5, 9) comes before (5, 7), and both
        // come before (4, 20).
        by_image_count_ = non_deleted_teases_by_decreasing([](const Tease& tease) {
            return std::pair{tease.count_of_unique_images(), tease.count_of_images()};
        });
    }
    return *by_image_count_;
}

const std::vector<const Tease*>& DatabaseStats::list_of_teases_by_decreasing_audio_count() const {
    if (!by_audio_count_) {
        by_audio_count_ = non_deleted_teases_by_decreasing([](const Tease& tease) {
            return std::pair{tease.count_of_unique_audio(), tease.count_of_audio()};
        });
    }
    return *by_audio_count_;
}

// Equal counts keep the tally's order because the sort is stable: a 2, b 5, c 2 with a limit of 2
// gives b, a. A limit of 0 gives an empty ranking.
std::vector<std::pair<std::string, std::int64_t>> top_counts(const OrderedTally<std::int64_t>& tally,
                                                             std::size_t limit) {
    std::vector<std::pair<std::string, std::int64_t>> ranking(tally.begin(), tally.end());
    std::stable_sort(ranking.begin(), ranking.end(),
                     [](const auto& left, const auto& right) { return left.second > right.second; });
    // Without this test, a limit above the size would pad the ranking with empty names and zero
    // counts.
    if (ranking.size() > limit) ranking.resize(limit);
    return ranking;
}

// Authors with nominations alone are dropped. Wins outrank nominations, which only break ties: 2
// wins and 0 nominations come before 1 win and 5.
std::vector<TotmStats> award_winners(const OrderedTally<TotmStats>& tally) {
    std::vector<TotmStats> winners;
    for (const auto& [name, stats] : tally) {
        if (stats.wins > 0) winners.push_back(stats);
    }
    std::stable_sort(winners.begin(), winners.end(), [](const TotmStats& left, const TotmStats& right) {
        return std::pair{left.wins, left.nominations} > std::pair{right.wins, right.nominations};
    });
    return winners;
}

// Applies no deletion filter, unlike the class's own lists, so deleted teases in the span are
// ranked as well. The pointers lead into the caller's span.
std::vector<const Tease*> teases_by_decreasing_word_count(std::span<const Tease> list_of_teases, std::size_t limit) {
    std::vector<const Tease*> teases;
    teases.reserve(list_of_teases.size());
    for (const Tease& tease : list_of_teases) teases.push_back(&tease);
    std::stable_sort(teases.begin(), teases.end(),
                     [](const Tease* left, const Tease* right) { return left->word_count() > right->word_count(); });
    if (teases.size() > limit) teases.resize(limit);
    return teases;
}

}  // namespace torvix

/*
 * Walks a list of queries, oldest first, with an optional position; no position means the caller's
 * own draft is showing. The first step back saves that draft, and stepping past the newest query
 * returns it. An empty result means there is nowhere to go.
 */
#include "client/view/gui/panels/query_history.hpp"

#include <utility>

namespace torvix {

void QueryHistory::add(const std::string& query) {
    position_.reset();
    draft_.clear();
    // Only a repeat of the latest query is dropped; older duplicates stay.
    if (!list_of_queries_.empty() && list_of_queries_.back() == query) return;
    list_of_queries_.push_back(query);
}

std::optional<std::string> QueryHistory::previous(const std::string& current_text) {
    if (list_of_queries_.empty()) return std::nullopt;
    if (!position_) {
        draft_ = current_text;
        position_ = list_of_queries_.size() - 1;
    } else if (*position_ == 0) {
        return std::nullopt;
    } else {
        --*position_;
    }
    return list_of_queries_[*position_];
}

std::optional<std::string> QueryHistory::next() {
    if (!position_) return std::nullopt;
    if (*position_ + 1 < list_of_queries_.size()) {
        ++*position_;
        return list_of_queries_[*position_];
    }
    position_.reset();
    return std::exchange(draft_, {});
}

}  // namespace torvix

#pragma once

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

#include "client/query/match_result.hpp"
#include "client/query/query_resources.hpp"

namespace torvix {

// The stack of match results that a postfix chain works on for one tease. It also lends the
// nodes the evaluating thread's resources (match data, lower-cased texts).
class MatchResultStack {
public:
    // A stack with resources of its own and no shared cache.
    MatchResultStack() : owned_resources_(std::make_unique<QueryResources>()), resources_(owned_resources_.get()) {}
    // A stack that borrows the thread's resources.
    explicit MatchResultStack(QueryResources& resources) : resources_(&resources) {}

    void push(std::unique_ptr<IMatchResult> result) { results_.push_back(std::move(result)); }
    // Removes and returns the top result; the stack must not be empty.
    [[nodiscard]] std::unique_ptr<IMatchResult> pop() {
        auto result = std::move(results_.back());
        results_.pop_back();
        return result;
    }
    [[nodiscard]] std::size_t size() const { return results_.size(); }
    [[nodiscard]] bool empty() const { return results_.empty(); }
    void clear() { results_.clear(); }

    [[nodiscard]] QueryResources& resources() { return *resources_; }

private:
    std::unique_ptr<QueryResources> owned_resources_;
    QueryResources* resources_;
    std::vector<std::unique_ptr<IMatchResult>> results_;
};

}  // namespace torvix

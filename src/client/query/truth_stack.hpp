#pragma once

#include <cstddef>
#include <vector>

#include "client/query/query_resources.hpp"

namespace torvix {

// The stack of bare truth values that a chain's quick test works on, one tease after another:
// it keeps its storage from tease to tease, so testing a tease allocates nothing. A malformed
// chain is not reported here: popping an empty stack marks the test as not telling, and the
// caller then evaluates the tease in full, which reports the fault.
class TruthStack {
public:
    explicit TruthStack(QueryResources& resources) : resources_(&resources) {}

    void push(bool value) { values_.push_back(value); }
    // Removes and returns the top value; false, and the test no longer tells, when empty.
    [[nodiscard]] bool pop() {
        if (values_.empty()) {
            is_malformed_ = true;
            return false;
        }
        const bool value = values_.back();
        values_.pop_back();
        return value;
    }
    // Starts over for the next tease.
    void clear() {
        values_.clear();
        is_malformed_ = false;
    }
    // True when the chain left exactly one value and never popped an empty stack.
    [[nodiscard]] bool tells() const { return !is_malformed_ && values_.size() == 1; }
    [[nodiscard]] bool top() const { return values_.back(); }

    [[nodiscard]] QueryResources& resources() { return *resources_; }

private:
    QueryResources* resources_;
    std::vector<bool> values_;
    bool is_malformed_ = false;
};

}  // namespace torvix

#pragma once

#include <algorithm>
#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

namespace torvix {

// A small map that keeps its entries in the order they were first inserted. Assigning to an
// existing key keeps that key's place. Lookups are linear: the maps it serves are small.
template <typename Key, typename Value>
class InsertionOrderedMap {
public:
    using value_type = std::pair<Key, Value>;
    using iterator = typename std::vector<value_type>::iterator;
    using const_iterator = typename std::vector<value_type>::const_iterator;

    iterator begin() { return entries_.begin(); }
    iterator end() { return entries_.end(); }
    const_iterator begin() const { return entries_.begin(); }
    const_iterator end() const { return entries_.end(); }
    [[nodiscard]] std::size_t size() const { return entries_.size(); }
    [[nodiscard]] bool empty() const { return entries_.empty(); }
    void clear() { entries_.clear(); }

    template <typename K>
    iterator find(const K& key) {
        return std::find_if(entries_.begin(), entries_.end(), [&](const value_type& e) { return e.first == key; });
    }
    template <typename K>
    const_iterator find(const K& key) const {
        return std::find_if(entries_.begin(), entries_.end(), [&](const value_type& e) { return e.first == key; });
    }
    template <typename K>
    [[nodiscard]] bool contains(const K& key) const { return find(key) != end(); }

    template <typename K>
    const Value* try_get(const K& key) const {
        const auto it = find(key);
        return it == end() ? nullptr : &it->second;
    }
    template <typename K>
    Value* try_get(const K& key) {
        const auto it = find(key);
        return it == end() ? nullptr : &it->second;
    }

    // Sets the value of key; a new key goes at the end, an existing one keeps its place.
    void set(Key key, Value value) {
        if (auto it = find(key); it != end()) {
            it->second = std::move(value);
        } else {
            entries_.emplace_back(std::move(key), std::move(value));
        }
    }

    // Adds an entry at the end without looking for its key, for a caller that knows it is new.
    void append_new(Key key, Value value) { entries_.emplace_back(std::move(key), std::move(value)); }

    Value& operator[](const Key& key) {
        if (auto it = find(key); it != end()) return it->second;
        entries_.emplace_back(key, Value{});
        return entries_.back().second;
    }

    template <typename K>
    bool erase(const K& key) {
        const auto it = find(key);
        if (it == end()) return false;
        entries_.erase(it);
        return true;
    }

private:
    std::vector<value_type> entries_;
};

}  // namespace torvix

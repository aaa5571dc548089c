#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

namespace torvix {

// A map that keeps its entries in the order they were first inserted. Assigning to an existing
// key keeps that key's place. Small maps are searched entry by entry; maps with text keys that
// grow large (the user's variables) get a hash index, so that filling one stays linear. Keys
// must not be changed through iterators.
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
    void clear() {
        entries_.clear();
        index_.clear();
    }

    template <typename K>
    iterator find(const K& key) {
        return begin() + static_cast<std::ptrdiff_t>(position_of(key));
    }
    template <typename K>
    const_iterator find(const K& key) const {
        return begin() + static_cast<std::ptrdiff_t>(position_of(key));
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
            append(std::move(key), std::move(value));
        }
    }

    // Adds an entry at the end without looking for its key, for a caller that knows it is new.
    void append_new(Key key, Value value) { append(std::move(key), std::move(value)); }

    Value& operator[](const Key& key) {
        if (auto it = find(key); it != end()) return it->second;
        append(key, Value{});
        return entries_.back().second;
    }

    template <typename K>
    bool erase(const K& key) {
        const std::size_t position = position_of(key);
        if (position == entries_.size()) return false;
        entries_.erase(begin() + static_cast<std::ptrdiff_t>(position));
        if constexpr (IS_INDEXED) {
            if (!index_.empty()) {
                index_.erase(index_.find(key));
                for (std::size_t i = position; i < entries_.size(); ++i) index_[entries_[i].first] = i;
            }
        }
        return true;
    }

private:
    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };
    struct NoIndex {
        [[nodiscard]] bool empty() const { return true; }
        void clear() {}
    };
    static constexpr bool IS_INDEXED = std::is_same_v<Key, std::string>;
    // Maps up to this size are searched entry by entry.
    static constexpr std::size_t INDEXED_FROM = 32;
    using Index = std::conditional_t<IS_INDEXED, std::unordered_map<std::string, std::size_t, TextHash, std::equal_to<>>,
                                     NoIndex>;

    // The entry's position, or size() when there is none.
    template <typename K>
    std::size_t position_of(const K& key) const {
        if constexpr (IS_INDEXED) {
            if (!index_.empty()) {
                const auto found = index_.find(key);
                return found == index_.end() ? entries_.size() : found->second;
            }
        }
        const auto it =
            std::find_if(entries_.begin(), entries_.end(), [&](const value_type& e) { return e.first == key; });
        return static_cast<std::size_t>(it - entries_.begin());
    }

    void append(Key key, Value value) {
        entries_.emplace_back(std::move(key), std::move(value));
        if constexpr (IS_INDEXED) {
            if (!index_.empty()) {
                index_.emplace(entries_.back().first, entries_.size() - 1);
            } else if (entries_.size() >= INDEXED_FROM) {
                index_.reserve(entries_.size() * 2);
                for (std::size_t i = 0; i < entries_.size(); ++i) index_.emplace(entries_[i].first, i);
            }
        }
    }

    std::vector<value_type> entries_;
    Index index_;
};

}  // namespace torvix

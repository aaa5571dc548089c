#pragma once

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <iterator>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "client/updater/manifest/dynamic_group.hpp"
#include "client/updater/manifest/list_group.hpp"
#include "common/util/quote.hpp"
#include "common/util/ref.hpp"

namespace torvix {

// A key value's text for messages.
template <typename K>
std::string key_value_text(const K& value) {
    if constexpr (requires { value.text(); }) {
        return value.text();
    } else if constexpr (std::is_same_v<K, std::filesystem::path>) {
        return path_text(value);
    } else if constexpr (std::is_arithmetic_v<K>) {
        return std::to_string(value);
    } else {
        return std::string(value);
    }
}

// Read-only view of a dynamic group: typed key values to children seen as V, in document
// order. Holds no copies; it reads the live tree at each access.
template <typename K, typename V>
class CookedDictionary {
public:
    explicit CookedDictionary(const IKeyedChildren<K, V>& children) : children_(&children) {}

    class iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = std::pair<const K&, const V&>;
        using difference_type = std::ptrdiff_t;

        iterator() = default;
        iterator(const IKeyedChildren<K, V>* children, std::size_t index) : children_(children), index_(index) {}
        value_type operator*() const {
            return {children_->key_at(index_).get_key_value(), children_->child_at(index_)};
        }
        iterator& operator++() {
            ++index_;
            return *this;
        }
        iterator operator++(int) {
            iterator previous = *this;
            ++index_;
            return previous;
        }
        bool operator==(const iterator& other) const { return index_ == other.index_; }

    private:
        const IKeyedChildren<K, V>* children_ = nullptr;
        std::size_t index_ = 0;
    };

    [[nodiscard]] std::size_t size() const { return children_->child_count(); }
    [[nodiscard]] bool empty() const { return size() == 0; }
    [[nodiscard]] iterator begin() const { return {children_, 0}; }
    [[nodiscard]] iterator end() const { return {children_, size()}; }

    [[nodiscard]] std::vector<K> keys() const {
        std::vector<K> keys;
        keys.reserve(size());
        for (std::size_t i = 0; i < size(); ++i) keys.push_back(children_->key_at(i).get_key_value());
        return keys;
    }

    [[nodiscard]] bool contains(const K& key) const { return try_get(key) != nullptr; }

    // The first child whose key value equals `key`, or nothing.
    [[nodiscard]] const V* try_get(const K& key) const {
        const auto index = children_->index_of(key);
        return index ? &children_->child_at(*index) : nullptr;
    }

    // Throws SchemaKeyNotFoundError when no child has the key value.
    [[nodiscard]] const V& get(const K& key) const {
        if (const V* child = try_get(key)) return *child;
        throw SchemaKeyNotFoundError("Key " + in_quotes(key_value_text(key)) + " not found");
    }
    [[nodiscard]] const V& operator[](const K& key) const { return get(key); }

    // "{key: value, ...}", each value as its saved JSON when the child is an item.
    [[nodiscard]] std::string to_text() const {
        std::string text = "{";
        for (std::size_t i = 0; i < size(); ++i) {
            if (i > 0) text += ", ";
            text += children_->key_at(i).name();
            text += ": ";
            text += value_text(children_->child_at(i));
        }
        text += "}";
        return text;
    }

private:
    static std::string value_text(const V& child) {
        if constexpr (std::is_base_of_v<IItem, V>) {
            return child.save().value_or(OrderedJson()).dump();
        } else if (const auto* item = dynamic_cast<const IItem*>(&child)) {
            return item->save().value_or(OrderedJson()).dump();
        } else {
            return "?";
        }
    }

    const IKeyedChildren<K, V>* children_;
};

// Read-only view of a list group: element i is the i-th child's value.
template <typename T>
class CookedList {
public:
    explicit CookedList(const ListGroup<T>& list) : list_(&list) {}

    [[nodiscard]] std::size_t size() const { return list_->get().size(); }
    [[nodiscard]] bool empty() const { return size() == 0; }
    [[nodiscard]] T operator[](std::size_t index) const { return list_->get().at(index)->get_item_value(); }
    [[nodiscard]] std::vector<T> slice(std::size_t first, std::size_t last) const {
        std::vector<T> values;
        for (std::size_t i = first; i < std::min(last, size()); ++i) values.push_back((*this)[i]);
        return values;
    }
    [[nodiscard]] std::vector<T> to_vector() const { return slice(0, size()); }

private:
    const ListGroup<T>* list_;
};

// Read-only view of a list group whose elements hold their values in shared cells: element i
// is the value in the i-th child's cell at the time of reading.
template <typename T>
class CookedDatumList {
public:
    using Cell = std::shared_ptr<IRef<T>>;

    explicit CookedDatumList(const ListGroup<Cell>& list) : list_(&list) {}

    [[nodiscard]] std::size_t size() const { return list_->get().size(); }
    [[nodiscard]] bool empty() const { return size() == 0; }
    [[nodiscard]] T operator[](std::size_t index) const { return list_->get().at(index)->get_item_value()->get(); }
    [[nodiscard]] std::vector<T> slice(std::size_t first, std::size_t last) const {
        std::vector<T> values;
        for (std::size_t i = first; i < std::min(last, size()); ++i) values.push_back((*this)[i]);
        return values;
    }
    [[nodiscard]] std::vector<T> to_vector() const { return slice(0, size()); }

private:
    const ListGroup<Cell>* list_;
};

}  // namespace torvix

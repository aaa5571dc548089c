#pragma once

#include <cstddef>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>

#include "client/updater/manifest/schema_item.hpp"
#include "common/util/insertion_ordered_map.hpp"
#include "common/util/quote.hpp"

namespace torvix {

// Read access to a keyed collection of children, for the dictionary views: entries in
// insertion order, each a key value and a child seen through its interface V.
template <typename K, typename V>
class IKeyedChildren {
public:
    virtual ~IKeyedChildren() = default;
    [[nodiscard]] virtual std::size_t child_count() const = 0;
    [[nodiscard]] virtual const ITypedKey<K>& key_at(std::size_t index) const = 0;
    [[nodiscard]] virtual const V& child_at(std::size_t index) const = 0;
    // The index of the first child whose key value equals `value`, or nothing.
    [[nodiscard]] virtual std::optional<std::size_t> index_of(const K& value) const = 0;
};

// A JSON object whose member names are data, parsed into typed keys of K; each member's value
// is a child of type T (made by the creation function), seen by views as V. Children are found
// by key through an index, so that a document of many members is not searched member by member.
template <typename K, typename T, typename V = T>
class DynamicGroup : public Item, public IGroup, public IKeyedChildren<K, V> {
public:
    using TypedKey = std::shared_ptr<const ITypedKey<K>>;
    using ChildCreator = std::function<std::unique_ptr<T>(DynamicGroup&, TypedKey)>;
    using Map = InsertionOrderedMap<TypedKey, std::unique_ptr<T>>;

    DynamicGroup(IGroup* parent, std::shared_ptr<const IKey> key, std::unique_ptr<const IKeyCreator<K>> key_creator,
                 ChildCreator create_child)
        : Item(parent, std::move(key)), key_creator_(std::move(key_creator)), create_child_(std::move(create_child)) {}
    DynamicGroup(IGroup* parent, std::string key_name, std::unique_ptr<const IKeyCreator<K>> key_creator,
                 ChildCreator create_child)
        : Item(parent, std::move(key_name)),
          key_creator_(std::move(key_creator)),
          create_child_(std::move(create_child)) {}

    [[nodiscard]] bool is_mandatory() const override { return true; }
    // Children register on construction; this group keeps them through its map instead.
    void add_child(IItem&) override {}

    [[nodiscard]] const Map& get() const { return children_; }

    [[nodiscard]] T* get_key(const K& value) const {
        const auto index = index_of(value);
        return index ? std::next(children_.begin(), static_cast<std::ptrdiff_t>(*index))->second.get() : nullptr;
    }

    T& add_key(K value) {
        if (T* existing = get_key(value)) return *existing;
        return append(key_creator_->from_base_type(std::move(value)));
    }

    // Throws SchemaKeyNotFoundError when no child has the key value.
    std::unique_ptr<T> pop_key(const K& value) {
        if (const auto index = index_of(value)) {
            const auto it = std::next(children_.begin(), static_cast<std::ptrdiff_t>(*index));
            std::unique_ptr<T> child = std::move(it->second);
            children_.erase(it->first);
            rebuild_index();
            return child;
        }
        const std::string key_name = key_creator_->from_base_type(value)->name();
        throw SchemaKeyNotFoundError("Key " + in_quotes(child_path(full_path(), key_name)) + " not found");
    }

    void load(const OrderedJson& value) override {
        const std::string path = full_path();
        if (!value.is_object()) throw SchemaLoadError("Key " + in_quotes(path) + " value is not a group");
        for (const auto& [key_text, member] : value.items()) {
            if (key_text.empty()) throw SchemaLoadError("Key " + in_quotes(path + "/") + " is blank");
            TypedKey key;
            try {
                key = key_creator_->parse(key_text);
            } catch (const KeyParseError& error) {
                throw SchemaLoadError("Key " + in_quotes(path + "/" + key_text) + ": " + error.what());
            }
            std::unique_ptr<T> child = create_child_(*this, key);
            child->load(member);
            append_child(std::move(key), std::move(child));
        }
    }

    [[nodiscard]] std::optional<OrderedJson> save() const override {
        OrderedJson object = OrderedJson::object();
        for (const auto& [key, child] : children_) {
            object[key->name()] = child->save().value_or(OrderedJson());
        }
        return object;
    }

    [[nodiscard]] std::size_t child_count() const override { return children_.size(); }
    [[nodiscard]] const ITypedKey<K>& key_at(std::size_t index) const override {
        return *std::next(children_.begin(), static_cast<std::ptrdiff_t>(index))->first;
    }
    [[nodiscard]] const V& child_at(std::size_t index) const override {
        return *std::next(children_.begin(), static_cast<std::ptrdiff_t>(index))->second;
    }
    [[nodiscard]] std::optional<std::size_t> index_of(const K& value) const override {
        const auto found = first_index_.find(KeyIdentity<K>::of(value));
        return found == first_index_.end() ? std::nullopt : std::optional<std::size_t>(found->second);
    }

private:
    T& append(TypedKey key) {
        std::unique_ptr<T> child = create_child_(*this, key);
        T& added = *child;
        append_child(std::move(key), std::move(child));
        return added;
    }

    // Every key object is new, even when its value repeats an earlier one's; the index keeps the
    // first child of each value.
    void append_child(TypedKey key, std::unique_ptr<T> child) {
        first_index_.try_emplace(KeyIdentity<K>::of(key->get_key_value()), children_.size());
        children_.append_new(std::move(key), std::move(child));
    }

    void rebuild_index() {
        first_index_.clear();
        std::size_t index = 0;
        for (const auto& [key, child] : children_)
            first_index_.try_emplace(KeyIdentity<K>::of(key->get_key_value()), index++);
    }

    std::unique_ptr<const IKeyCreator<K>> key_creator_;
    ChildCreator create_child_;
    Map children_;
    std::unordered_map<typename KeyIdentity<K>::Type, std::size_t> first_index_;
};

}  // namespace torvix

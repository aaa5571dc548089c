/*
 * Holds single JSON values as leaves of a schema, with one class for values that must be present
 * and one for values that may be absent. The Codec converts and checks; the item stores the result
 * and passes itself along so that an error can name its key. The stored value is replaced after
 * the codec has returned, so a load that the codec refuses leaves the previous value in place.
 */
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "client/updater/manifest/schema_item.hpp"
#include "client/updater/manifest/value_codecs.hpp"

namespace torvix {

// A mandatory leaf holding one value, read and written by its Codec (see value_codecs.hpp).
template <typename Codec>
class ValueItem : public Item, public ITypedItem<typename Codec::ValueType> {
public:
    using ValueType = typename Codec::ValueType;

    // The value starts as the codec's initial one, so it can be read or saved before any load. A
    // codec with settings, such as PathCodec with its rule, is passed in here.
    ValueItem(IGroup* parent, std::shared_ptr<const IKey> key, Codec codec = {})
        : Item(parent, std::move(key)), codec_(std::move(codec)), value_(codec_.initial()) {}
    ValueItem(IGroup* parent, std::string key_name, Codec codec = {})
        : Item(parent, std::move(key_name)), codec_(std::move(codec)), value_(codec_.initial()) {}

    [[nodiscard]] bool is_mandatory() const override { return true; }
    // Returns a copy, while value() returns a reference to the stored value.
    [[nodiscard]] ValueType get_item_value() const override { return value_; }
    [[nodiscard]] const ValueType& value() const { return value_; }
    // The codec's checks do not run here. A value that load would refuse, such as blank text, is
    // stored and saved but cannot be read back.
    void set(ValueType value) { value_ = std::move(value); }

    void load(const OrderedJson& value) override { value_ = codec_.load(value, *this); }
    [[nodiscard]] std::optional<OrderedJson> save() const override { return codec_.save(value_); }

private:
    // Must stay declared before value_: members are built in declaration order, and the
    // constructors ask codec_ for the initial value.
    Codec codec_;
    ValueType value_;
};

// A leaf that may be left out of its group; a member that is present must still be valid
// (null included: an absent value is written by leaving the member out).
template <typename Codec>
class OptionalValueItem : public Item, public ITypedItem<std::optional<typename Codec::ValueType>> {
public:
    using ValueType = typename Codec::ValueType;

    OptionalValueItem(IGroup* parent, std::shared_ptr<const IKey> key, Codec codec = {})
        : Item(parent, std::move(key)), codec_(std::move(codec)) {}
    OptionalValueItem(IGroup* parent, std::string key_name, Codec codec = {})
        : Item(parent, std::move(key_name)), codec_(std::move(codec)) {}

    // Lets StaticGroup accept an object without this member, and leave the member out when there
    // is nothing to save.
    [[nodiscard]] bool is_mandatory() const override { return false; }
    [[nodiscard]] std::optional<ValueType> get_item_value() const override { return value_; }
    [[nodiscard]] const std::optional<ValueType>& value() const { return value_; }
    void set(ValueType value) { value_ = std::move(value); }
    void remove() { value_.reset(); }

    void load(const OrderedJson& value) override { value_ = codec_.load(value, *this); }
    [[nodiscard]] std::optional<OrderedJson> save() const override {
        if (!value_) return std::nullopt;
        return codec_.save(*value_);
    }

private:
    Codec codec_;
    std::optional<ValueType> value_;
};

using TextItem = ValueItem<TextCodec>;
using IntegerItem = ValueItem<IntegerCodec>;
using DateItem = ValueItem<DateCodec>;
using BooleanItem = ValueItem<BooleanCodec>;
using OptionalTextItem = OptionalValueItem<TextCodec>;
using OptionalPathItem = OptionalValueItem<PathCodec>;
using OptionalBooleanItem = OptionalValueItem<BooleanCodec>;

}  // namespace torvix

#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "client/updater/manifest/schema_errors.hpp"
#include "client/updater/manifest/schema_path.hpp"

namespace torvix {

// A member name of a document.
class IKey {
public:
    virtual ~IKey() = default;
    [[nodiscard]] virtual const std::string& name() const = 0;
};

template <typename K>
class ITypedKey : public IKey {
public:
    [[nodiscard]] virtual const K& get_key_value() const = 0;
};

template <typename K>
class IKeyCreator {
public:
    virtual ~IKeyCreator() = default;
    // Throws KeyParseError when the text is not a key of this kind.
    [[nodiscard]] virtual std::shared_ptr<const ITypedKey<K>> parse(std::string_view key_text) const = 0;
    [[nodiscard]] virtual std::shared_ptr<const ITypedKey<K>> from_base_type(K value) const = 0;
};

// Key values are compared by their type's equality; file names compare as paths.
template <typename K>
bool key_values_equal(const K& first, const K& second) {
    return first == second;
}
inline bool key_values_equal(const std::filesystem::path& first, const std::filesystem::path& second) {
    return paths_equal(first, second);
}

// What key values that key_values_equal holds for have in common, as a value that hashes: the
// value itself, or for file names their path identity.
template <typename K>
struct KeyIdentity {
    using Type = K;
    static const K& of(const K& value) { return value; }
};
template <>
struct KeyIdentity<std::filesystem::path> {
    using Type = std::string;
    static std::string of(const std::filesystem::path& value) { return path_identity(value); }
};

// A key holding a typed value; Traits gives the value type, its text form and its parser.
//   struct Traits {
//       using ValueType = ...;
//       static std::string name_of(const ValueType&);
//       static ValueType parse(std::string_view);   // throws KeyParseError
//   };
template <typename Traits>
class BasicKey final : public ITypedKey<typename Traits::ValueType> {
public:
    using ValueType = typename Traits::ValueType;

    explicit BasicKey(ValueType value) : value_(std::move(value)), name_(Traits::name_of(value_)) {}

    [[nodiscard]] const std::string& name() const override { return name_; }
    [[nodiscard]] const ValueType& get_key_value() const override { return value_; }

    class Creator final : public IKeyCreator<ValueType> {
    public:
        [[nodiscard]] std::shared_ptr<const ITypedKey<ValueType>> parse(std::string_view key_text) const override {
            return std::make_shared<const BasicKey>(Traits::parse(key_text));
        }
        [[nodiscard]] std::shared_ptr<const ITypedKey<ValueType>> from_base_type(ValueType value) const override {
            return std::make_shared<const BasicKey>(std::move(value));
        }
    };

private:
    ValueType value_;
    std::string name_;
};

struct TextKeyTraits {
    using ValueType = std::string;
    static std::string name_of(const std::string& value) { return value; }
    static std::string parse(std::string_view text) { return std::string(text); }
};

struct PathKeyTraits {
    using ValueType = std::filesystem::path;
    static std::string name_of(const std::filesystem::path& value) { return path_text(value); }
    static std::filesystem::path parse(std::string_view text) { return path_from_document_text(text); }
};

struct IntegerKeyTraits {
    using ValueType = std::int64_t;
    static std::string name_of(std::int64_t value) { return std::to_string(value); }
    // Decimal text with an optional sign and surrounding white space.
    static std::int64_t parse(std::string_view text);
};

using TextKey = BasicKey<TextKeyTraits>;
using PathKey = BasicKey<PathKeyTraits>;
using IntegerKey = BasicKey<IntegerKeyTraits>;

// The key of every document root: a text key with the empty name.
std::shared_ptr<const TextKey> root_key();

}  // namespace torvix

/*
 * Gives a settable cell whose truth follows the value it holds at that moment. Converting a cell
 * to bool calls the virtual is_truthy, whose default reads get() and hands the value to
 * is_truthy_value.
 */
#pragma once

#include <concepts>
#include <memory>
#include <optional>
#include <utility>

namespace torvix {

// Truth of a held value: present, and neither zero nor empty.
template <typename T>
bool is_truthy_value(const T& value) {
    // Tested first and followed into the held value, so an optional holding 0 or an empty string
    // counts as false.
    if constexpr (requires { value.has_value(); }) {
        return value.has_value() && is_truthy_value(*value);
    } else if constexpr (requires { value.empty(); }) {
        return !value.empty();
    } else if constexpr (requires { value == nullptr; }) {
        return value != nullptr;
    } else if constexpr (std::is_arithmetic_v<T> || std::is_enum_v<T>) {
        return value != T{};
    } else {
        // A type that none of these tests fits counts as true.
        return true;
    }
}

// A settable reference cell.
template <typename T>
class IRef {
public:
    virtual ~IRef() = default;
    [[nodiscard]] virtual const T& get() const = 0;
    virtual void set(T value) = 0;
    [[nodiscard]] virtual bool is_truthy() const { return is_truthy_value(get()); }
    explicit operator bool() const { return is_truthy(); }
};

template <typename T>
class SimpleRef : public IRef<T> {
public:
    SimpleRef() = default;
    explicit SimpleRef(T value) : value_(std::move(value)) {}

    [[nodiscard]] const T& get() const override { return value_; }
    void set(T value) override { value_ = std::move(value); }

private:
    T value_{};
};

}  // namespace torvix

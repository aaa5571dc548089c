/*
 * Declares an observable value and implements it with a shared pointer to the current value and a
 * ValueListenerList. A set that changes the value first swaps the pointer and then notifies the
 * list on the same call stack, so listeners run before set returns and may call back into the
 * datum. Nothing here locks.
 */
#pragma once

#include <concepts>
#include <memory>
#include <utility>

#include "client/view/gui/util/datum.hpp"
#include "client/view/gui/util/value_listener_list.hpp"
#include "common/util/ref.hpp"

namespace torvix {

// An observable value: a reference cell whose changes reach listeners of three kinds.
template <typename T>
class IValueDatum : public IDatum, public IRef<T> {
public:
    using IDatum::remove_listener;

    virtual void add_new_value_listener(NewValueListener<T> listener, bool call_immediately = false) = 0;
    virtual void add_changed_value_listener(ChangedValueListener<T> listener, bool call_immediately = false) = 0;
    virtual void remove_listener(const NewValueListener<T>& listener) = 0;
    virtual void remove_listener(const ChangedValueListener<T>& listener) = 0;
};

// Holds one value; setting a different value tells every listener, in order of registration.
template <std::equality_comparable T>
class ValueDatum final : public IValueDatum<T> {
public:
    explicit ValueDatum(T value) : value_(std::make_shared<const T>(std::move(value))) {}

    // The reference is good only while its value is held; do not keep it across a set.
    [[nodiscard]] const T& get() const override { return *value_; }

    void set(T value) override {
        // This also stops a listener that sets the value it was just given from starting another
        // round.
        if (value == *value_) return;
        // Both values stay alive for the whole notification even when a listener sets again.
        const std::shared_ptr<const T> old_value = std::exchange(value_, std::make_shared<const T>(std::move(value)));
        const std::shared_ptr<const T> new_value = value_;
        // Listeners that call get() already see the new value. A nested set finishes its round
        // first: if the first listener answers 1 to 2 by setting 3, the second hears 2 to 3 before
        // 1 to 2.
        listeners_.notify(*old_value, *new_value);
    }

    void add_listener(BasicListener listener, bool call_immediately = false) override {
        add(std::move(listener), call_immediately);
    }
    void add_new_value_listener(NewValueListener<T> listener, bool call_immediately = false) override {
        add(std::move(listener), call_immediately);
    }
    void add_changed_value_listener(ChangedValueListener<T> listener, bool call_immediately = false) override {
        add(std::move(listener), call_immediately);
    }

    void remove_listener(const BasicListener& listener) override { listeners_.remove(listener); }
    void remove_listener(const NewValueListener<T>& listener) override { listeners_.remove(listener); }
    void remove_listener(const ChangedValueListener<T>& listener) override { listeners_.remove(listener); }

private:
    void add(typename ValueListenerList<T>::Entry entry, bool call_immediately) {
        // Registered before the immediate call, so a change the listener makes during that call
        // reaches it too.
        listeners_.add(entry);
        if (call_immediately) {
            // Keeps the value alive if the listener sets another. With 5 held, a changed-value
            // listener is told 5 and 5.
            const std::shared_ptr<const T> current = value_;
            ValueListenerList<T>::call(entry, *current, *current);
        }
    }

    std::shared_ptr<const T> value_;
    ValueListenerList<T> listeners_;
};

}  // namespace torvix

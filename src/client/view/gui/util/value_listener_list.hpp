#pragma once

#include <algorithm>
#include <variant>
#include <vector>

#include "client/view/gui/util/datum_listener.hpp"

namespace torvix {

// The listeners of a value datum, of all three kinds, in order of registration.
template <typename T>
class ValueListenerList {
public:
    using Entry = std::variant<BasicListener, NewValueListener<T>, ChangedValueListener<T>>;

    void add(Entry entry) { entries_.push_back(std::move(entry)); }

    // Removes every registration of the listener.
    template <typename Listener>
    void remove(const Listener& listener) {
        std::erase_if(entries_, [&](const Entry& entry) {
            const Listener* registered = std::get_if<Listener>(&entry);
            return registered != nullptr && *registered == listener;
        });
    }

    [[nodiscard]] bool empty() const { return entries_.empty(); }

    // Calls from a copy of the list: a listener removed meanwhile still hears this change.
    void notify(const T& old_value, const T& new_value) const {
        const std::vector<Entry> entries = entries_;
        for (const Entry& entry : entries) call(entry, old_value, new_value);
    }

    static void call(const Entry& entry, const T& old_value, const T& new_value) {
        if (const auto* basic = std::get_if<BasicListener>(&entry)) {
            (**basic)();
        } else if (const auto* new_value_listener = std::get_if<NewValueListener<T>>(&entry)) {
            (**new_value_listener)(new_value);
        } else {
            (*std::get<ChangedValueListener<T>>(entry))(old_value, new_value);
        }
    }

private:
    std::vector<Entry> entries_;
};

}  // namespace torvix

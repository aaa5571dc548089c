#pragma once

#include <functional>
#include <memory>
#include <utility>

namespace torvix {

// Listeners are identified by their handle: std::function has no identity of its own, so the
// very handle that was registered is the one that removes it.
using BasicListener = std::shared_ptr<const std::function<void()>>;

template <typename T>
using NewValueListener = std::shared_ptr<const std::function<void(const T& new_value)>>;

template <typename T>
using ChangedValueListener = std::shared_ptr<const std::function<void(const T& old_value, const T& new_value)>>;

template <typename F>
BasicListener make_basic_listener(F&& function) {
    return std::make_shared<const std::function<void()>>(std::forward<F>(function));
}

template <typename T, typename F>
NewValueListener<T> make_new_value_listener(F&& function) {
    return std::make_shared<const std::function<void(const T&)>>(std::forward<F>(function));
}

template <typename T, typename F>
ChangedValueListener<T> make_changed_value_listener(F&& function) {
    return std::make_shared<const std::function<void(const T&, const T&)>>(std::forward<F>(function));
}

}  // namespace torvix

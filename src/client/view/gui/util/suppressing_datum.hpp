#pragma once

#include <utility>

#include "client/view/gui/util/value_datum.hpp"

namespace torvix {

// A view of a shared value datum that does not hear its own changes: a panel sets the shared
// value through it, every other listener of the shared datum is told, its own listeners are not.
// It listens to the proxy only while it has listeners itself. The proxy must outlive it.
template <typename T>
class SuppressingDatum final : public IValueDatum<T> {
public:
    explicit SuppressingDatum(IValueDatum<T>& proxy)
        : proxy_(proxy),
          proxy_listener_(make_changed_value_listener<T>([this](const T& old_value, const T& new_value) {
              if (!suppress_) listeners_.notify(old_value, new_value);
          })) {}

    SuppressingDatum(const SuppressingDatum&) = delete;
    SuppressingDatum& operator=(const SuppressingDatum&) = delete;

    ~SuppressingDatum() override {
        if (listening_) proxy_.remove_listener(proxy_listener_);
    }

    [[nodiscard]] const T& get() const override { return proxy_.get(); }
    [[nodiscard]] bool is_truthy() const override { return proxy_.is_truthy(); }

    void set(T value) override {
        struct Lower {
            bool& flag;
            ~Lower() { flag = false; }
        };
        suppress_ = true;
        const Lower lower{suppress_};
        proxy_.set(std::move(value));
    }

    [[nodiscard]] bool is_listening_to_proxy() const { return listening_; }

    void add_listener(BasicListener listener, bool call_immediately = false) override {
        add(std::move(listener), call_immediately);
    }
    void add_new_value_listener(NewValueListener<T> listener, bool call_immediately = false) override {
        add(std::move(listener), call_immediately);
    }
    void add_changed_value_listener(ChangedValueListener<T> listener, bool call_immediately = false) override {
        add(std::move(listener), call_immediately);
    }

    void remove_listener(const BasicListener& listener) override { remove(listener); }
    void remove_listener(const NewValueListener<T>& listener) override { remove(listener); }
    void remove_listener(const ChangedValueListener<T>& listener) override { remove(listener); }

private:
    void add(typename ValueListenerList<T>::Entry entry, bool call_immediately) {
        listeners_.add(entry);
        if (!listening_) {
            proxy_.add_changed_value_listener(proxy_listener_);
            listening_ = true;
        }
        if (call_immediately) ValueListenerList<T>::call(entry, proxy_.get(), proxy_.get());
    }

    template <typename Listener>
    void remove(const Listener& listener) {
        listeners_.remove(listener);
        if (listening_ && listeners_.empty()) {
            proxy_.remove_listener(proxy_listener_);
            listening_ = false;
        }
    }

    IValueDatum<T>& proxy_;
    ChangedValueListener<T> proxy_listener_;
    ValueListenerList<T> listeners_;
    bool listening_ = false;
    bool suppress_ = false;
};

}  // namespace torvix

#pragma once

#include <vector>

#include "client/view/gui/util/datum_listener.hpp"

namespace torvix {

// An observable event or value shared between panels.
class IDatum {
public:
    virtual ~IDatum() = default;
    virtual void add_listener(BasicListener listener, bool call_immediately = false) = 0;
    virtual void remove_listener(const BasicListener& listener) = 0;
};

// An event without a value: listeners run whenever `notify` is called.
class Datum final : public IDatum {
public:
    void add_listener(BasicListener listener, bool call_immediately = false) override;
    // Removes the first registration of the listener; nothing when it is not registered.
    void remove_listener(const BasicListener& listener) override;
    void notify() const;

private:
    std::vector<BasicListener> listeners_;
};

}  // namespace torvix

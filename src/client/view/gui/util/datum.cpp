#include "client/view/gui/util/datum.hpp"

#include <algorithm>

namespace torvix {

void Datum::add_listener(BasicListener listener, bool call_immediately) {
    listeners_.push_back(listener);
    if (call_immediately) (*listener)();
}

void Datum::remove_listener(const BasicListener& listener) {
    const auto found = std::find(listeners_.begin(), listeners_.end(), listener);
    if (found != listeners_.end()) listeners_.erase(found);
}

void Datum::notify() const {
    // A copy, so that listeners may add or remove listeners while being called.
    const std::vector<BasicListener> listeners = listeners_;
    for (const BasicListener& listener : listeners) (*listener)();
}

}  // namespace torvix

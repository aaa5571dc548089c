#include "client/view/gui/widgets/scrollable_wheel.hpp"

namespace torvix {

int ScrollableWheel::pixels(int angle_delta, bool control) {
    if (angle_delta == 0) return 0;
    // A turn the other way starts afresh rather than first paying back the old direction's rest.
    if ((remainder_ < 0) != (angle_delta < 0)) remainder_ = 0;
    const int units = control ? CONTROL_SCROLL_UNITS : 1;
    const long long total = static_cast<long long>(angle_delta) * SCROLL_UNIT_PIXELS * units + remainder_;
    const long long whole = total / WHEEL_NOTCH_DELTA;
    remainder_ = static_cast<int>(total - whole * WHEEL_NOTCH_DELTA);
    return static_cast<int>(-whole);
}

}  // namespace torvix

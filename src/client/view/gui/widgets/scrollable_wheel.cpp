#include "client/view/gui/widgets/scrollable_wheel.hpp"

#include <algorithm>

namespace torvix {

int scroll_unit_pixels(int visible_extent) {
    return std::max(visible_extent / 10, 1);
}

int ScrollableWheel::pixels(int angle_delta, bool control, int unit_pixels) {
    if (angle_delta == 0) return 0;
    // A turn the other way starts afresh rather than first paying back the old direction's rest.
    if ((remainder_ < 0) != (angle_delta < 0)) remainder_ = 0;
    const int units = control ? CONTROL_SCROLL_UNITS : 1;
    const long long total = static_cast<long long>(angle_delta) * unit_pixels * units + remainder_;
    const long long whole = total / WHEEL_NOTCH_DELTA;
    remainder_ = static_cast<int>(total - whole * WHEEL_NOTCH_DELTA);
    return static_cast<int>(-whole);
}

}  // namespace torvix

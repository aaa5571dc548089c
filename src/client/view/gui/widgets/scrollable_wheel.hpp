#pragma once

namespace torvix {

// A scroll unit: a tenth of the visible extent along the scrolling axis, at least a pixel.
[[nodiscard]] int scroll_unit_pixels(int visible_extent);

// Units a notch scrolls with Control held: about one visible page.
inline constexpr int CONTROL_SCROLL_UNITS = 10;
// A notch as the toolkit reports it, in eighths of a degree.
inline constexpr int WHEEL_NOTCH_DELTA = 120;

// Turns wheel deltas along one axis into pixels. Wheels of finer steps report parts of a notch;
// they add up, so that a notch's worth of small steps scrolls as far as one notch.
class ScrollableWheel {
public:
    // The pixels to scroll for one wheel event's delta, a notch being one unit of `unit_pixels`:
    // positive downwards (or to the right) for a negative delta, as turning the wheel towards
    // the user moves the view down the content.
    [[nodiscard]] int pixels(int angle_delta, bool control, int unit_pixels);

private:
    // Delta times unit pixels not yet turned into whole pixels, with the sign of its direction.
    int remainder_ = 0;
};

}  // namespace torvix

#pragma once

namespace torvix {

// A half-open span of code-point offsets into a text.
struct StartEnd {
    int start = 0;
    int end = 0;

    [[nodiscard]] int length() const { return end - start; }
    friend bool operator==(const StartEnd&, const StartEnd&) = default;
};

}  // namespace torvix

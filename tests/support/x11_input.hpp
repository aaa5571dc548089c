#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace torvix::x11_test {

// The pixels of a window as the X server holds them, with where the window sits on the screen.
struct WindowImage {
    int root_x = 0;
    int root_y = 0;
    int width = 0;
    int height = 0;
    // 0xRRGGBB, row by row.
    std::vector<std::uint32_t> pixels;

    [[nodiscard]] std::uint32_t at(int x, int y) const {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
    }
};

// None when the window is gone or its pixels are not 24-bit colour.
[[nodiscard]] std::optional<WindowImage> capture_window(const std::string& display, unsigned window);

// A press and release of the first mouse button at the screen position, made through the X test
// extension so that the application receives it as a user's click. False when the extension is
// missing.
bool click_at(const std::string& display, int root_x, int root_y);

}  // namespace torvix::x11_test

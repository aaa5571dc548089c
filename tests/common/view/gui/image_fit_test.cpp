#include "common/view/gui/image_fit.hpp"

#include <gtest/gtest.h>

namespace torvix {
namespace {

TEST(FitImageSize, KeepsProportionsOrLeavesTheImageAlone) {
    struct Case {
        Size image;
        Size box;
        Size expected;
    };
    const Case cases[] = {
        {{300, 200}, {150, 100}, {150, 100}},  // smaller, same proportions
        {{100, 75}, {150, 100}, {133, 100}},   // enlarged, portrait fit
        {{150, 80}, {150, 100}, {150, 80}},    // touches the box width: unchanged
        {{120, 100}, {150, 100}, {120, 100}},  // touches the box height: unchanged
        {{150, 100}, {150, 100}, {150, 100}},
        {{150, 120}, {150, 100}, {125, 100}},  // one side equal, the other too large
        {{50, 40}, {150, 100}, {125, 100}},
        {{600, 100}, {150, 100}, {150, 25}},   // landscape fit
        {{0, 100}, {150, 100}, {0, 100}},
        {{100, -1}, {150, 100}, {100, -1}},
        {{40000, 30000}, {60000, 90000}, {60000, 45000}},  // products beyond int
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fit_image_size(c.image, c.box), c.expected) << c.image.to_string() << " into " << c.box.to_string();
    }
}

}  // namespace
}  // namespace torvix

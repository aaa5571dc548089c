/*
 * Checks three helpers of the client's view: fitting an image into a box, showing the busy cursor
 * for a scope, and tying a bool datum to a checkable Qt object. check_binding holds the shared
 * binding scenario as a template and runs once with a check box and once with an action, which has
 * to be made checkable first. The callbacks and listener calls are recorded in locals that outlive
 * the binding.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>

#include "client/view/gui/util/datum_bool_variable_binding.hpp"
#include "client/view/gui/util/resize_image_to_fit.hpp"
#include "client/view/gui/util/wait_cursor.hpp"

namespace torvix {
namespace {

TEST(ResizeImageToFit, ScalesOrLeavesTheImage) {
    struct Case {
        QSize image;
        QSize expected;
        bool same_image;
    };
    // The smaller of the two side ratios sets the scale: 100x75 gives min(1.5, 1.33), so it grows
    // to 133x100. 150x80 already has the full width and must come back as it is.
    const Case cases[] = {
        {{300, 200}, {150, 100}, false},
        {{100, 75}, {133, 100}, false},
        {{150, 80}, {150, 80}, true},
    };
    for (const Case& c : cases) {
        QImage image(c.image, QImage::Format_RGB32);
        image.fill(Qt::blue);
        const QImage fitted = resize_image_to_fit(image, Size{150, 100});
        EXPECT_EQ(fitted.size(), c.expected);
        // Equal cache keys mean that both QImage objects share one pixel buffer, so no copy was
        // made.
        EXPECT_EQ(fitted.cacheKey() == image.cacheKey(), c.same_image);
        EXPECT_EQ(fitted.pixelColor(fitted.width() / 2, fitted.height() / 2), QColor(Qt::blue));
    }
    EXPECT_TRUE(resize_image_to_fit(QImage(), Size{150, 100}).isNull());
}

TEST(WaitCursor, ShowsTheBusyCursorForItsScopeEvenWhenLeftByAnError) {
    ASSERT_EQ(QApplication::overrideCursor(), nullptr);
    {
        const WaitCursor busy;
        ASSERT_NE(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    try {
        const WaitCursor busy;
        throw std::runtime_error("step failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// The binding must behave the same on a check box and on a checkable menu action.
template <typename Variable>
void check_binding(Variable& variable) {
    ValueDatum<bool> datum(true);
    std::vector<bool> callbacks;
    int datum_calls = 0;
    datum.add_listener(make_basic_listener([&] { ++datum_calls; }));
    DatumBoolVariableBinding binding(datum, variable, [&](bool value) { callbacks.push_back(value); });
    EXPECT_TRUE(variable.isChecked());  // starts equal
    EXPECT_TRUE(callbacks.empty());

    variable.setChecked(false);
    EXPECT_FALSE(datum.get());
    EXPECT_EQ(callbacks, (std::vector<bool>{false}));
    EXPECT_EQ(datum_calls, 1);

    datum.set(true);
    EXPECT_TRUE(variable.isChecked());
    EXPECT_EQ(callbacks, (std::vector<bool>{false, true}));

    binding.destroy();
    binding.destroy();
    variable.setChecked(false);
    EXPECT_TRUE(datum.get());
    // The datum is true here, so it goes through false to make a real change that a live binding
    // would pass on.
    datum.set(false);
    datum.set(true);
    EXPECT_FALSE(variable.isChecked());
    EXPECT_EQ(callbacks.size(), 2U);
}

TEST(DatumBoolVariableBinding, KeepsACheckBoxAndTheDatumEqualWithOneCallbackPerChange) {
    QCheckBox check_box;
    check_binding(check_box);
}

TEST(DatumBoolVariableBinding, KeepsACheckableActionAndTheDatumEqual) {
    QAction action;
    action.setCheckable(true);
    check_binding(action);
}

TEST(DatumBoolVariableBinding, OutlivingItsCheckBoxIsHarmless) {
    ValueDatum<bool> datum(false);
    auto check_box = std::make_unique<QCheckBox>();
    DatumBoolVariableBinding binding(datum, *check_box);
    // The check box dies first; the set below and the binding's destructor then run without it.
    check_box.reset();
    datum.set(true);
    EXPECT_TRUE(datum.get());
}

}  // namespace
}  // namespace torvix

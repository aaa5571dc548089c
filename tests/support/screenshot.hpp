#pragma once

#include <QString>
#include <QWidget>

namespace torvix::test_support {

// With TORVIX_SCREENSHOT_DIR set, saves what the widget shows there as "{name}.png", for a look
// at the screen a test has built.
inline void save_screenshot(QWidget& widget, const QString& name) {
    const QString directory = qEnvironmentVariable("TORVIX_SCREENSHOT_DIR");
    if (!directory.isEmpty()) widget.grab().save(directory + "/" + name + ".png");
}

}  // namespace torvix::test_support

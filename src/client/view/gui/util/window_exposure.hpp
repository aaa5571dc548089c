#pragma once

class QWidget;

namespace torvix {

// Serves events until the widget's window is exposed on screen (drawn at least once), or a
// few seconds have passed without it, so a window manager that never maps it cannot hang us.
// True when it is exposed.
bool wait_until_exposed(QWidget& widget);

}  // namespace torvix

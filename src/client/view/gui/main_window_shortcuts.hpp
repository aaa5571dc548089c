#pragma once

#include <functional>

class QWidget;

namespace torvix {

// Ctrl+L and Ctrl+F put the keys into the query entry from anywhere in the window, as the
// address and find keys of other programs do.
void add_query_focus_shortcuts(QWidget& window, const std::function<void()>& focus_query);

}  // namespace torvix

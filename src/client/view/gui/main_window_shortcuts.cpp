#include "client/view/gui/main_window_shortcuts.hpp"

#include <QKeySequence>
#include <QShortcut>
#include <QWidget>

namespace torvix {

void add_query_focus_shortcuts(QWidget& window, const std::function<void()>& focus_query) {
    for (const QKeySequence& keys : {QKeySequence(Qt::CTRL | Qt::Key_L), QKeySequence(Qt::CTRL | Qt::Key_F)}) {
        auto* shortcut = new QShortcut(keys, &window);
        // Also while a child of the window, not the window itself, has the focus.
        shortcut->setContext(Qt::WindowShortcut);
        QObject::connect(shortcut, &QShortcut::activated, &window, focus_query);
    }
}

}  // namespace torvix

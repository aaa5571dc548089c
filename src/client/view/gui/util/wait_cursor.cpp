/*
 * Each instance pushes one cursor on Qt's override stack and pops it when destroyed, so nested
 * scopes unwind correctly.
 */
#include "client/view/gui/util/wait_cursor.hpp"

#include <QApplication>
#include <QCursor>

namespace torvix {

WaitCursor::WaitCursor() { QApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }

WaitCursor::~WaitCursor() { QApplication::restoreOverrideCursor(); }

}  // namespace torvix

#pragma once

#include <functional>

#include <QMetaObject>
#include <QPointer>

#include "client/view/gui/util/value_datum.hpp"

class QAbstractButton;
class QAction;
class QObject;

namespace torvix {

// Keeps a boolean datum and a check box (or a checkable menu action) equal both ways, and calls
// the callback with the new value after either side changed. A guard stops the echo of its own
// propagation, which QSignalBlocker alone would only stop on the Qt side.
class DatumBoolVariableBinding {
public:
    using Callback = std::function<void(bool new_value)>;

    DatumBoolVariableBinding(IValueDatum<bool>& datum, QAbstractButton& check_box, Callback callback = {});
    DatumBoolVariableBinding(IValueDatum<bool>& datum, QAction& action, Callback callback = {});
    DatumBoolVariableBinding(const DatumBoolVariableBinding&) = delete;
    DatumBoolVariableBinding& operator=(const DatumBoolVariableBinding&) = delete;
    ~DatumBoolVariableBinding() { destroy(); }

    // Stops both directions; calling it again does nothing.
    void destroy();

private:
    DatumBoolVariableBinding(IValueDatum<bool>& datum, QObject& variable, std::function<void(bool)> set_variable,
                             Callback callback);
    void on_variable_written(bool value);
    void on_datum_changed(bool value);

    IValueDatum<bool>* datum_;
    QPointer<QObject> variable_;
    std::function<void(bool)> set_variable_;
    Callback callback_;
    NewValueListener<bool> listener_;
    QMetaObject::Connection connection_;
    bool propagating_ = false;
};

}  // namespace torvix

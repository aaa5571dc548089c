/*
 * Links a boolean datum to a Qt button or action so that a change on either side is copied to the
 * other. Both directions share the propagating_ flag: whichever handler runs first raises it, and
 * the other returns at once when the copy echoes back. The datum must live until destroy() has
 * run.
 */
#include "client/view/gui/util/datum_bool_variable_binding.hpp"

#include <QAbstractButton>
#include <QAction>

namespace torvix {

namespace {

// Raises a flag for the length of a scope.
class FlagRaiser {
public:
    explicit FlagRaiser(bool& flag) : flag_(flag) { flag_ = true; }
    // Lowers the flag rather than restoring its old value, so raisers must not be nested; the
    // handlers check the flag first.
    ~FlagRaiser() { flag_ = false; }
    FlagRaiser(const FlagRaiser&) = delete;
    FlagRaiser& operator=(const FlagRaiser&) = delete;

private:
    bool& flag_;
};

}  // namespace

DatumBoolVariableBinding::DatumBoolVariableBinding(IValueDatum<bool>& datum, QObject& variable,
                                                   std::function<void(bool)> set_variable, Callback callback)
    : datum_(&datum),
      variable_(&variable),
      set_variable_(std::move(set_variable)),
      callback_(std::move(callback)),
      listener_(make_new_value_listener<bool>([this](const bool& value) { on_datum_changed(value); })) {
    datum_->add_new_value_listener(listener_);
    {
        // Start equal, without telling anyone: nothing has changed yet.
        const FlagRaiser raise(propagating_);
        set_variable_(datum_->get());
    }
}

DatumBoolVariableBinding::DatumBoolVariableBinding(IValueDatum<bool>& datum, QAbstractButton& check_box,
                                                   Callback callback)
    : DatumBoolVariableBinding(
          datum, check_box, [&check_box](bool value) { check_box.setChecked(value); }, std::move(callback)) {
    // Connected only after the delegated constructor has set the initial state, so that change
    // never arrives here.
    connection_ = QObject::connect(&check_box, &QAbstractButton::toggled, &check_box,
                                   [this](bool checked) { on_variable_written(checked); });
}

DatumBoolVariableBinding::DatumBoolVariableBinding(IValueDatum<bool>& datum, QAction& action, Callback callback)
    : DatumBoolVariableBinding(
          datum, action, [&action](bool value) { action.setChecked(value); }, std::move(callback)) {
    connection_ = QObject::connect(&action, &QAction::toggled, &action,
                                   [this](bool checked) { on_variable_written(checked); });
}

void DatumBoolVariableBinding::on_variable_written(bool value) {
    if (propagating_) return;
    {
        const FlagRaiser raise(propagating_);
        datum_->set(value);
    }
    // Runs once the flag is down, so a callback may set the datum again and have that change
    // propagated too.
    if (callback_) callback_(value);
}

void DatumBoolVariableBinding::on_datum_changed(bool value) {
    if (propagating_) return;
    {
        const FlagRaiser raise(propagating_);
        // The QPointer turns null when the widget is deleted, which protects the reference
        // captured by the setter.
        if (variable_) set_variable_(value);
    }
    if (callback_) callback_(value);
}

void DatumBoolVariableBinding::destroy() {
    if (datum_ == nullptr) return;
    datum_->remove_listener(listener_);
    QObject::disconnect(connection_);
    datum_ = nullptr;
}

}  // namespace torvix

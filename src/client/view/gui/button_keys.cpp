#include "client/view/gui/button_keys.hpp"

#include <QKeyEvent>
#include <QPushButton>

namespace torvix {

namespace {

constexpr const char* RETURN_KEYS_NAME = "tvx_return_keys";

// Watches one button, as its child, for the keys that press it.
class ReturnKeys final : public QObject {
public:
    explicit ReturnKeys(QPushButton& button) : QObject(&button), button_(button) {
        setObjectName(QString::fromLatin1(RETURN_KEYS_NAME));
        button.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != &button_ || event->type() != QEvent::KeyPress) return false;
        const auto* key = static_cast<const QKeyEvent*>(event);
        const bool return_key = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        // Shift, Control and Alt with Return keep whatever meaning the window gives them.
        const bool plain = (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
        if (!return_key || !plain || !button_.isEnabled() || !button_.isVisible()) return false;
        if (!key->isAutoRepeat()) button_.click();
        return true;
    }

private:
    QPushButton& button_;
};

}  // namespace

void press_button_on_return(QPushButton& button) {
    if (button.findChild<QObject*>(QString::fromLatin1(RETURN_KEYS_NAME), Qt::FindDirectChildrenOnly) != nullptr)
        return;
    new ReturnKeys(button);
}

}  // namespace torvix

#pragma once

#include <functional>

#include <QEvent>
#include <QObject>

namespace torvix {

// Runs a re-styling once on the next idle turn, however many theme-change reports arrive
// before it.
class DeferredRestyle {
public:
    DeferredRestyle(QObject& context, std::function<void()> restyle)
        : context_(context), restyle_(std::move(restyle)) {}

    void schedule();
    [[nodiscard]] bool pending() const { return pending_; }

    // Theme changes as Qt reports them to a widget.
    [[nodiscard]] static bool is_theme_change(const QEvent& event);

private:
    QObject& context_;
    std::function<void()> restyle_;
    bool pending_ = false;
};

}  // namespace torvix

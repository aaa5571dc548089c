#pragma once

#include <string>

#include <QFrame>

#include "client/view/gui/util/deferred_restyle.hpp"

namespace torvix {

// A themed frame that re-applies its style once after theme changes.
class StyledFrame : public QFrame {
    Q_OBJECT

public:
    explicit StyledFrame(const std::string& style = "XFrame", QWidget* parent = nullptr);

    [[nodiscard]] const std::string& style_name() const { return style_; }

signals:
    void style_applied();

protected:
    bool event(QEvent* event) override;

private:
    std::string style_;
    DeferredRestyle restyle_;
};

}  // namespace torvix

#pragma once

#include <QFrame>
#include <functional>

class QPushButton;

namespace torvix {

// What the four toolbar buttons open.
struct DialogOpeners {
    std::function<void()> open_about;
    std::function<void()> open_update;
    std::function<void()> open_stats;
    std::function<void()> open_config;
};

// "About", "Update", "Stats" and "Config" stacked, each as wide as the panel.
class ToolbarPanel : public QFrame {
    Q_OBJECT

public:
    ToolbarPanel(DialogOpeners dialog_openers, QWidget* parent = nullptr);

private:
    QPushButton* add_button(const char* text, std::function<void()> command);

    DialogOpeners dialog_openers_;
};

}  // namespace torvix

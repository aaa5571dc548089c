#pragma once

#include <QFrame>
#include <QString>

namespace torvix {

// Holds the place of a result panel that is not built yet: a framed name in the layout.
class ResultPanelPlaceholder : public QFrame {
    Q_OBJECT

public:
    // The object name is the panel's name with "_placeholder" appended.
    ResultPanelPlaceholder(const QString& panel_name, const QString& caption, QWidget* parent = nullptr);
};

}  // namespace torvix

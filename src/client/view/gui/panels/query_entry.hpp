#pragma once

#include <string>

#include "client/view/gui/widgets/text_ex.hpp"

namespace torvix {

// The query field: a one-line editor whose Tab, Return, Up and Down keys belong to the query
// panel. None of them inserts anything, and Tab never moves the focus.
class QueryEntry : public TextEx {
    Q_OBJECT

public:
    explicit QueryEntry(const std::string& style, QWidget* parent = nullptr);

    // Replaces the whole text as if typed, with the caret at its end.
    void set_text(const std::string& text);

signals:
    void complete_requested();
    void run_requested();
    void previous_requested();
    void next_requested();

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace torvix

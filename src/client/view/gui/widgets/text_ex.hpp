#pragma once

#include <string>

#include "client/view/gui/widgets/styled_text.hpp"

class QMimeData;

namespace torvix {

// The single-line query editor: one display line, no wrapping. It reports text changes and
// caret moves; Return is swallowed, Tab moves the focus on, pastes keep only the first line.
class TextEx : public StyledText {
    Q_OBJECT

public:
    explicit TextEx(const std::string& style = "XText", int width_in_characters = 80, QWidget* parent = nullptr);

    [[nodiscard]] std::string get_text() const;
    // The caret's character offset, in code points, as last computed.
    [[nodiscard]] int get_caret_index() const { return caret_index_; }

signals:
    void text_changed();
    void caret_moved();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;
    [[nodiscard]] bool canInsertFromMimeData(const QMimeData* source) const override;

private:
    void on_contents_changed();
    void update_caret_index();

    QString last_text_;
    int caret_index_ = 0;
};

// The text up to its first line break (line feed or carriage return).
[[nodiscard]] QString first_line_of(const QString& text);

}  // namespace torvix

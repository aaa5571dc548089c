#pragma once

#include <cstddef>
#include <string>

#include "client/view/gui/widgets/text_ex.hpp"

class QInputMethodEvent;

namespace torvix {

// The query field: a one-line editor whose Tab, Return, Up and Down keys belong to the query
// panel. None of them inserts anything, and Tab never moves the focus. An edit that would make
// the query longer than MAX_QUERY_BYTES is refused whole and reported instead.
class QueryEntry : public TextEx {
    Q_OBJECT

public:
    // Far beyond any query typed by hand, and small enough to be checked and drawn at once.
    static constexpr std::size_t MAX_QUERY_BYTES = 65'536;

    explicit QueryEntry(const std::string& style, QWidget* parent = nullptr);

    // Replaces the whole text as if typed, with the caret at its end. A text over the limit is
    // refused (and reported) and the entry keeps its text; returns whether it was taken.
    bool set_text(const std::string& text);

signals:
    void complete_requested();
    void run_requested();
    void previous_requested();
    void next_requested();
    // An edit was refused: the query would have had this many bytes (UTF-8).
    void too_long_refused(std::size_t bytes);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;
    void inputMethodEvent(QInputMethodEvent* event) override;

private:
    // Whether replacing the selection with the text keeps the query within the limit; reports
    // the refusal when it does not.
    bool admits(const QString& inserted);
};

// The length of the text in UTF-8, without converting it.
[[nodiscard]] std::size_t utf8_byte_count(const QString& text);

}  // namespace torvix

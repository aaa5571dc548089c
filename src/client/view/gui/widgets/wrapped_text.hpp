#pragma once

#include <optional>
#include <string>

#include "client/view/gui/widgets/styled_text.hpp"

class QMimeData;

namespace torvix {

struct WrappedTextOptions {
    std::string style = "XText";
    std::optional<int> max_line_count = std::nullopt;
    bool multi_line = false;
    bool read_only = false;
    int width_in_characters = 80;
};

// A word-wrapped text field whose height follows its content. Edits by the user raise
// `text_changed`; edits by the program (replace_text, insert_text, delete_text) do not, and
// work also when the field is read-only.
class WrappedText : public StyledText {
    Q_OBJECT

public:
    explicit WrappedText(const WrappedTextOptions& options = {}, QWidget* parent = nullptr);

    [[nodiscard]] bool is_multi_line() const { return multi_line_; }
    [[nodiscard]] std::string get_text() const;

    void replace_text(std::string_view text);
    // Inserts at a character offset in UTF-16 units (a QTextCursor position).
    void insert_text(int position, std::string_view text);
    void delete_text(int from_position, int to_position);

signals:
    void text_changed();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;
    [[nodiscard]] bool canInsertFromMimeData(const QMimeData* source) const override;

private:
    template <typename Edit>
    void edit_by_program(Edit edit);

    bool multi_line_;
    bool editing_by_program_ = false;
    QString last_text_;
};

}  // namespace torvix

#pragma once

#include <QTextEdit>
#include <optional>
#include <string>

#include "client/view/gui/util/deferred_restyle.hpp"

namespace torvix {

enum class TextWrap { NONE, CHARACTER, WORD };

struct StyledTextOptions {
    std::string style = "XText";
    // A fixed number of display lines; none makes the height follow the wrapped content.
    std::optional<int> height = std::nullopt;
    std::optional<int> max_line_count = std::nullopt;
    int width_in_characters = 80;
    TextWrap wrap = TextWrap::CHARACTER;
    // For texts embedded in scrolling panes: no text behaviour of their own, mouse and wheel go
    // to the parent, no cursor.
    bool disable_for_scrolling = false;
};

// A themed multi-line text whose height can follow its wrapped content.
class StyledText : public QTextEdit {
    Q_OBJECT

public:
    explicit StyledText(const StyledTextOptions& options = {}, QWidget* parent = nullptr);

    [[nodiscard]] const std::string& style_name() const { return style_; }
    [[nodiscard]] int display_line_count() const { return display_line_count_; }
    [[nodiscard]] int content_line_count() const { return content_line_count_; }
    [[nodiscard]] std::optional<int> max_line_count() const { return max_line_count_; }
    [[nodiscard]] bool is_dynamic() const { return !fixed_line_count_.has_value(); }

    // Re-measures the content now and fits the height to it (dynamic mode only).
    void update_height_to_fit_text();

    // Pixel height of the given number of display lines, frame and margins included.
    [[nodiscard]] int height_for_lines(int line_count) const;
    // Height of one display line in the widget's font.
    [[nodiscard]] int line_height() const { return line_height_; }

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

signals:
    void display_line_count_changed();
    void content_line_count_changed();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;

private:
    void apply_style();
    [[nodiscard]] std::optional<int> count_display_lines() const;
    void set_height_in_lines(int line_count);
    // Fits the height again after the font or the margins changed.
    void refit_height();

    std::string style_;
    std::optional<int> fixed_line_count_;
    std::optional<int> max_line_count_;
    int width_in_characters_;
    int content_line_count_ = 0;
    int display_line_count_ = 0;
    int line_height_ = 0;
    // The height last fixed by the text itself.
    std::optional<int> fixed_height_;
    bool resizing_itself_ = false;
    DeferredRestyle restyle_;
};

}  // namespace torvix

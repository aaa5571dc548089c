#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "client/database/tease.hpp"
#include "client/query/field_match.hpp"
#include "client/query/indices.hpp"
#include "client/view/gui/widgets/canvas_plain_text.hpp"
#include "client/view/gui/widgets/canvas_rectangle.hpp"
#include "client/view/gui/widgets/lazy_text_layout.hpp"
#include "client/view/gui/widgets/styled_canvas.hpp"

class QPainter;
class QRect;

namespace torvix {

// The text of one page on the text-matches canvas: a background that shows the selection, an
// optional bar with the page's name, and the page text with its matches highlighted, optionally
// abbreviated to the text around them. Its items share the tag "page{position}". The text is
// drawn by the panel itself and laid out only as far as it has been in view, so that a page of a
// hundred megabytes shows at once; the parts not yet laid out have estimated heights.
class PageTextPanel {
public:
    using HeightChangedCallback = std::function<void(int position)>;

    // At most this many characters of unmatched text are kept on each side of an ellipsis.
    static constexpr int MAX_ELLIPSIS_WIDTH = 40;

    // The page and the field matches must outlive the panel.
    PageTextPanel(int position, const TeasePage& tease_page, const ListOfFieldMatches& list_of_field_matches,
                  bool abbreviate_text, bool show_page_ref, StyledCanvas& canvas, int left, int top, int width,
                  const QFont& normal_font, HeightChangedCallback on_height_changed);
    PageTextPanel(const PageTextPanel&) = delete;
    PageTextPanel& operator=(const PageTextPanel&) = delete;
    ~PageTextPanel();

    [[nodiscard]] int position() const { return position_; }
    [[nodiscard]] int top() const { return background_.bounds().top(); }
    [[nodiscard]] int bottom() const { return background_.bounds().bottom(); }
    [[nodiscard]] const TeasePage& tease_page() const { return tease_page_; }
    [[nodiscard]] bool shows_page_ref() const { return name_background_ != nullptr; }
    [[nodiscard]] bool is_selected() const { return selected_; }
    // The text as shown, with its highlight and ellipsis spans; the bounds of the text and of
    // the backgrounds.
    [[nodiscard]] const LazyTextLayout& text_layout() const { return text_; }
    [[nodiscard]] Bounds text_bounds() const;
    [[nodiscard]] const Bounds& background_bounds() const { return background_.bounds(); }
    [[nodiscard]] const Bounds& text_background_bounds() const { return text_background_.bounds(); }
    [[nodiscard]] std::optional<Bounds> page_name_background_bounds() const;

    void set_top(int top);
    void set_width(int width);
    void set_abbreviate_text(bool abbreviate_text);
    void set_show_page_ref(bool show_page_ref);
    // Lays out the part of the text in the canvas's view; a height change that follows is
    // reported as any other. Whether the height changed.
    bool lay_out_text_in_view();
    void select();
    void deselect();
    // Removes every item from the canvas; the panel shows nothing afterwards.
    void destroy();

private:
    void fill_text();
    void lay_out_view_band();
    void fit_text_height();
    void paint_text(QPainter& painter, const QRect& area) const;
    [[nodiscard]] int text_background_top() const;
    void place_text(int text_height);

    int position_;
    const TeasePage& tease_page_;
    // The spans of this page among the match's field matches, found once.
    std::vector<Indices> spans_;
    bool abbreviate_text_;
    StyledCanvas& canvas_;
    QFont normal_font_;
    HeightChangedCallback on_height_changed_;
    QString tag_;
    CanvasRectangle background_;
    std::unique_ptr<CanvasRectangle> name_background_;
    std::unique_ptr<CanvasPlainText> name_text_;
    CanvasRectangle text_background_;
    QColor text_foreground_;
    QColor text_fill_;
    LazyTextLayout text_;
    WidgetId text_item_ = 0;
    int text_height_ = 0;
    bool selected_ = false;
    bool destroyed_ = false;
};

}  // namespace torvix

#pragma once

#include <QFont>
#include <QPointer>
#include <QString>
#include <optional>
#include <string_view>
#include <vector>

#include "client/query/tease_match.hpp"
#include "client/view/gui/panels/tease_card_images.hpp"
#include "client/view/gui/widgets/canvas_rectangle.hpp"
#include "client/view/gui/widgets/canvas_sequence_text.hpp"
#include "client/view/gui/widgets/styled_canvas.hpp"
#include "client/view/gui/widgets/styled_text.hpp"
#include "common/view/gui/geometry.hpp"

namespace torvix {

class CardThumbnailCache;
class SummaryTextPool;

struct TeaseCardFonts {
    QFont normal;
    QFont italic;
};

// One card of the card list: canvas items sharing the tag "card{index}" plus one embedded
// summary text. It exists only while its row is in view.
class TeaseCardPanel {
public:
    // The match, the canvas and the pool are borrowed and must outlive the card; the fonts and
    // images are copied. With a pool, the summary text is taken from it when it has one and given
    // back when the card goes.
    TeaseCardPanel(CardThumbnailCache& thumbnails, int index, const TeaseMatch& tease_match, int left, int top,
                   int width, StyledCanvas& canvas, const TeaseCardFonts& fonts, const TeaseCardImages& images,
                   bool selected, SummaryTextPool* summary_texts = nullptr);
    ~TeaseCardPanel();
    TeaseCardPanel(const TeaseCardPanel&) = delete;
    TeaseCardPanel& operator=(const TeaseCardPanel&) = delete;

    [[nodiscard]] int index() const { return index_; }
    [[nodiscard]] const QString& tag() const { return tag_; }
    [[nodiscard]] bool is_selected() const { return selected_; }
    [[nodiscard]] const Bounds& bounds() const { return background_.bounds(); }
    [[nodiscard]] Bounds summary_bounds() const;
    [[nodiscard]] StyledText* summary_text() const { return summary_text_.data(); }

    // Gives the card a new width: the boxes that run to the right edge follow it.
    void resize(int width);
    void select();
    void deselect();
    // Deletes every item of the card and the summary text; done at the latest when the card goes.
    void destroy();

private:
    // The items of a text line that runs to the right edge of its box, drawn only as far as the
    // box shows it; a cut line is made again when its box grows.
    struct CutLine {
        std::vector<WidgetId> items;
        bool is_cut = false;
    };

    void make_thumbnail(CardThumbnailCache& thumbnails, const TeaseCardFonts& fonts);
    void make_title();
    void make_rating(const TeaseCardFonts& fonts, const TeaseCardImages& images);
    void make_author();
    void make_summary();
    void fill_summary();
    [[nodiscard]] StyledText* new_summary_text();
    void make_tags();
    void make_icons(const TeaseCardImages& images);
    // Draws the text from x as far as the box shows it, adds its items to the line and returns
    // its right edge.
    int add_cut_text(CutLine& line, int x, int y, const Bounds& box, std::string_view text,
                     const std::vector<Indices>& spans, const SequenceTextStyle& style);
    // After the card widened: the lines that were cut show what the wider boxes can.
    void remake_cut_lines(int width);

    // A box that runs to 6 inside the card's right edge.
    [[nodiscard]] CanvasRectangle make_stretching_box(int left_offset, int top_offset, int height, const QColor& fill);
    [[nodiscard]] CanvasRectangle make_box(int left_offset, int top_offset, int width, int height, const QColor& fill);
    void place_icon_centred(const QPixmap& icon, const Bounds& box);
    void cover_right_edge(int width);
    void set_selected(bool selected);
    [[nodiscard]] QColor background_fill() const;
    [[nodiscard]] int summary_width() const;
    [[nodiscard]] int stretching_box_right(int left_offset, int width) const;

    StyledCanvas& canvas_;
    const TeaseMatch& tease_match_;
    TeaseCardFonts fonts_;
    TeaseCardImages images_;
    SummaryTextPool* summary_texts_;
    int index_;
    QString tag_;
    int left_;
    int top_;
    bool selected_;
    bool destroyed_ = false;
    CanvasRectangle background_;
    std::optional<CanvasRectangle> title_box_;
    std::optional<CanvasRectangle> author_box_;
    std::optional<CanvasRectangle> summary_box_;
    std::optional<CanvasRectangle> tags_box_;
    CutLine title_;
    CutLine author_;
    CutLine tags_;
    // Laid over the card's right margin and the gap beside it, so that a title, author or tag
    // too long for its box ends at the box instead of running over the card's edge.
    std::optional<CanvasRectangle> right_margin_;
    std::optional<CanvasRectangle> right_gap_;
    QPointer<StyledText> summary_text_;
    WidgetId summary_window_ = 0;
    // The summary width that a cut summary was cut for.
    std::optional<int> summary_cut_width_;
};

}  // namespace torvix

/*
 * Measures and draws the table's headings, cells and empty-list banner. Fonts, their metrics, the
 * geometry and the icon pixmaps are made once in the constructor, and the const methods then only
 * read them. Each width method has a paint method beside it that uses the same fonts, icons and
 * padding, so a change to one of a pair must be made in the other or contents will no longer fit
 * their columns. Cell texts are split into plain and matched runs, which are measured separately,
 * placed in a row and drawn with a background behind the matched ones.
 */
#include "client/view/gui/panels/table_list_painter.hpp"

#include <QPainter>
#include <algorithm>
#include <vector>

#include "client/query/match_indices.hpp"
#include "client/view/gui/banner_texts.hpp"
#include "client/view/gui/graphics/render_images.hpp"
#include "client/view/gui/theme.hpp"
#include "client/view/gui/theme_colours.hpp"
#include "client/view/gui/theme_fonts.hpp"
#include "client/view/gui/util/qt_strings.hpp"
#include "client/view/gui/util/visible_text.hpp"
#include "common/view/gui/sequence_text_layout.hpp"

namespace torvix {

namespace {

using Colours = Colour::ListPanel;
using G = TableListGeometry;

constexpr Padding HIGHLIGHT_PADDING{.left = 1, .top = 1, .right = 1, .bottom = 2};

// Colours are looked up by the column's exact name, so a column renamed elsewhere falls back to
// the common colour without any error.
QColor heading_colour(const TableColumn& column) {
    static constexpr std::pair<std::string_view, HexColour> COLOURS[] = {
        {"Index", Colours::HEADER_INDEX_FORE},        {"Hits", Colours::HEADER_HITS_FORE},
        {"TeaseId", Colours::HEADER_TEASEID_FORE},    {"Date", Colours::HEADER_DATE_FORE},
        {"Rating", Colours::HEADER_RATING_FORE},      {"Type", Colours::HEADER_TYPE_FORE},
        {"TOTM", Colours::HEADER_TOTM_FORE},          {"Tease Status", Colours::HEADER_TEASE_STATUS_FORE},
        {"Title", Colours::HEADER_TITLE_FORE},        {"Author Status", Colours::HEADER_AUTHOR_STATUS_FORE},
        {"Author", Colours::HEADER_AUTHOR_FORE},      {"AuthorId", Colours::HEADER_AUTHORID_FORE},
        {"Images", Colours::HEADER_IMAGE_COUNT_FORE}, {"Unique Images", Colours::HEADER_UNIQUE_IMAGE_COUNT_FORE},
        {"Audio", Colours::HEADER_AUDIO_COUNT_FORE},  {"Unique Audio", Colours::HEADER_UNIQUE_AUDIO_COUNT_FORE},
    };
    for (const auto& [name, colour] : COLOURS) {
        if (name == column.name) return to_qcolor(colour);
    }
    // The word count has no colour of its own: the headings' common one.
    return to_qcolor(BaseColour::HEADING_FORE);
}

// The cell kind decides first: for index, hits and author cells the tease property is not looked
// at. Other kinds are told apart by their property, and a property without a case gets the common
// value colour.
QColor value_colour(const TableColumn& column, const TableCell& cell) {
    using P = TeaseProperty;
    switch (column.cell_kind) {
        case TableCellKind::INDEX:
            return to_qcolor(Colours::VALUE_INDEX_FORE);
        case TableCellKind::HITS:
            return to_qcolor(Colours::VALUE_HITS_FORE);
        case TableCellKind::AUTHOR:
            return to_qcolor(cell.is_unknown_author ? Colours::VALUE_AUTHOR_UNKNOWN_FORE : Colours::VALUE_AUTHOR_FORE);
        default:
            break;
    }
    switch (column.tease_property) {
        case P::TEASE_ID:
            return to_qcolor(Colours::VALUE_TEASEID_FORE);
        case P::DATE:
            return to_qcolor(Colours::VALUE_DATE_FORE);
        case P::RATING:
            return to_qcolor(Colours::VALUE_RATING_FORE);
        case P::TITLE:
            return to_qcolor(Colours::VALUE_TITLE_FORE);
        case P::AUTHOR_ID:
            return to_qcolor(Colours::VALUE_AUTHORID_FORE);
        case P::WORD_COUNT:
            return to_qcolor(Colours::VALUE_WORD_COUNT_FORE);
        case P::COUNT_OF_IMAGES:
            return to_qcolor(Colours::VALUE_IMAGE_COUNT_FORE);
        case P::COUNT_OF_UNIQUE_IMAGES:
            return to_qcolor(Colours::VALUE_UNIQUE_IMAGE_COUNT_FORE);
        case P::COUNT_OF_AUDIO:
            return to_qcolor(Colours::VALUE_AUDIO_COUNT_FORE);
        case P::COUNT_OF_UNIQUE_AUDIO:
            return to_qcolor(Colours::VALUE_UNIQUE_AUDIO_COUNT_FORE);
        default:
            break;
    }
    return to_qcolor(BaseColour::VALUE_FORE);
}

// NONE gives a null image. The switch has no default, so that a compiler can warn when a new icon
// is left out; the return after it covers values outside the enumeration.
QImage render_icon(TableIcon icon, int height, qreal ratio) {
    switch (icon) {
        case TableIcon::NONE:
            return {};
        case TableIcon::TOTM_HEADING:
            return render_totm_header_image(height, ratio);
        case TableIcon::STATUS_HEADING:
            return render_status_image(height, ratio);
        case TableIcon::EOS:
            return render_eos_image(height, ratio);
        case TableIcon::FLASH:
            return render_flash_image(height, ratio);
        case TableIcon::REGULAR:
            return render_regular_image(height, ratio);
        case TableIcon::AUDIO:
            return render_audio_image(height, ratio);
        case TableIcon::TOTM_NOMINEE:
            return render_totm_nominee_image(height, ratio);
        case TableIcon::TOTM_WINNER:
            return render_totm_winner_image(height, ratio);
        case TableIcon::DELETED_TEASE:
            return render_deleted_tease_image(height, ratio);
        case TableIcon::GONE_AUTHOR:
            return render_gone_author_image(height, ratio);
        case TableIcon::UNKNOWN_AUTHOR:
            return render_unknown_author_image(height, ratio);
    }
    return {};
}

// Logical width of a pixmap drawn at its device pixel ratio.
int logical_width(const QPixmap& pixmap) {
    // A pixmap's width counts device pixels while the layout works in logical ones: 32 pixels at a
    // ratio of 2 take up 16. Fractions are dropped, so 25 pixels at 1.5 give 16.
    return static_cast<int>(pixmap.width() / pixmap.devicePixelRatio());
}

}  // namespace

// The members depend on each other in the order they are declared: the metrics need their fonts,
// and the geometry needs the normal font's line spacing. The icons come last because their height
// is taken from the geometry.
TableListPainter::TableListPainter(qreal device_pixel_ratio)
    : normal_font_(to_qfont(Font::NORMAL)),
      bold_font_(to_qfont(Font::BOLD)),
      italic_font_(to_qfont(Font::ITALIC)),
      banner_font_(to_qfont(Font::BANNER)),
      normal_metrics_(normal_font_),
      bold_metrics_(bold_font_),
      italic_metrics_(italic_font_),
      geometry_(normal_metrics_.lineSpacing()) {
    // Slot 0 is skipped and keeps its null pixmap. The enumerator's value is the array index, so
    // the array's size in the class must follow the last enumerator.
    for (std::size_t index = 1; index < icons_.size(); ++index) {
        icons_[index] =
            QPixmap::fromImage(render_icon(static_cast<TableIcon>(index), geometry_.text_height(), device_pixel_ratio));
    }
}

QColor TableListPainter::line_colour() {
    return to_qcolor(Colours::LINE);
}
QColor TableListPainter::content_background() {
    return to_qcolor(Colours::ROW_BACK);
}

// For an area at 10 of width 100, paddings of 4 and a content width of 30, LEFT gives 14, RIGHT
// gives 10 + 100 - 4 - 30 = 76 and CENTER gives 10 + 50 - 15 = 45. Centring ignores the paddings,
// and a content wider than the area then starts to the left of it.
int TableListPainter::aligned_left(const QRect& area, int padding_left, int padding_right, int content_width,
                                   TextAlign align) {
    switch (align) {
        case TextAlign::LEFT:
            return area.left() + padding_left;
        case TextAlign::RIGHT:
            // Built from left and width because QRect::right() is one less than their sum.
            return area.left() + area.width() - padding_right - content_width;
        case TextAlign::CENTER:
            break;
    }
    return area.left() + area.width() / 2 - content_width / 2;
}

int TableListPainter::heading_width(const TableColumn& column, bool is_sorted) const {
    const int padding = G::HEADING_PADDING_LEFT + G::HEADING_PADDING_RIGHT;
    if (column.heading_icon != TableIcon::NONE) return logical_width(icon(column.heading_icon)) + padding;
    const QFontMetrics& metrics = is_sorted ? bold_metrics_ : normal_metrics_;
    return metrics.horizontalAdvance(to_qstring(column.heading)) + padding;
}

void TableListPainter::paint_heading(QPainter& painter, const QRect& cell, const TableColumn& column,
                                     std::optional<bool> sorted_ascending) const {
    // Three states: no value means the column is not sorted and keeps the background already
    // there, while true and false choose between the two sort colours. Later tests of the optional
    // ask only whether it is sorted.
    if (sorted_ascending) {
        painter.fillRect(cell, to_qcolor(*sorted_ascending ? Colours::HEADER_BACK_SORT_ASCENDING
                                                           : Colours::HEADER_BACK_SORT_DESCENDING));
    }
    const int top = cell.top() + G::HEADING_PADDING_TOP;
    if (column.heading_icon != TableIcon::NONE) {
        const QPixmap& image = icon(column.heading_icon);
        const int left =
            aligned_left(cell, G::HEADING_PADDING_LEFT, G::HEADING_PADDING_RIGHT, logical_width(image), column.align);
        painter.drawPixmap(left, top, image);
        return;
    }
    const QString text = to_qstring(column.heading);
    const QFont& font = sorted_ascending ? bold_font_ : normal_font_;
    const QFontMetrics& metrics = sorted_ascending ? bold_metrics_ : normal_metrics_;
    const int left = aligned_left(cell, G::HEADING_PADDING_LEFT, G::HEADING_PADDING_RIGHT,
                                  metrics.horizontalAdvance(text), column.align);
    painter.setFont(font);
    painter.setPen(heading_colour(column));
    // drawText takes the baseline, so the ascent is added to bring the top of the text line to the
    // padding.
    painter.drawText(left, top + metrics.ascent(), text);
}

int TableListPainter::cell_width(const TableCell& cell) const {
    const int padding = G::CELL_PADDING_LEFT + G::CELL_PADDING_RIGHT;
    if (cell.icon != TableIcon::NONE) return logical_width(icon(cell.icon)) + padding;
    const QFontMetrics& metrics = cell.is_unknown_author ? italic_metrics_ : normal_metrics_;
    // A cut text takes the widest cell without being measured.
    if (cell.is_cut) return G::MAX_CELL_WIDTH;
    if (cell.list_of_indices.empty()) {
        return std::min(metrics.horizontalAdvance(to_qstring(cell.text)) + padding, G::MAX_CELL_WIDTH);
    }
    // Highlighted texts are measured run by run, as they are drawn.
    int width = 0;
    // Serves for both plain and matched runs, so the highlight's own padding is not counted in the
    // width.
    const auto add = [&](std::string_view slice, bool, bool) { width += metrics.horizontalAdvance(to_qstring(slice)); };
    iterate_match_indices(cell.text, cell.list_of_indices, add, add);
    return std::min(width + padding, G::MAX_CELL_WIDTH);
}

// The background is filled first and over the whole area, even for an empty cell, so that nothing
// drawn there before shows through. An icon takes precedence over text. No clip is set here:
// content wider than the area is not held back by this method.
void TableListPainter::paint_cell(QPainter& painter, const QRect& area, const TableColumn& column,
                                  const TableCell& cell, bool is_selected, std::optional<QRect> visible) const {
    painter.fillRect(area, to_qcolor(is_selected ? Colours::SELECTED_ROW_BACK : Colours::ROW_BACK));
    const int top = area.top() + G::CELL_PADDING_TOP;
    if (cell.icon != TableIcon::NONE) {
        const QPixmap& image = icon(cell.icon);
        // Icons are centred whatever the column's alignment.
        const int left =
            aligned_left(area, G::CELL_PADDING_LEFT, G::CELL_PADDING_RIGHT, logical_width(image), TextAlign::CENTER);
        painter.drawPixmap(left, top, image);
        return;
    }
    if (cell.text.empty()) return;
    // Selection replaces the column's colour, so that all texts of a selected row share one
    // foreground.
    const QColor foreground = is_selected ? to_qcolor(Colours::SELECTED_ROW_FORE) : value_colour(column, cell);
    paint_text(painter, area, visible.value_or(area), column, cell, foreground, is_selected);
}

// Works in three steps: shorten the text to what can be seen, split it into measured runs, then
// place and draw them. The caller has already filled the background.
void TableListPainter::paint_text(QPainter& painter, const QRect& area, const QRect& visible, const TableColumn& column,
                                  const TableCell& cell, const QColor& foreground, bool is_selected) const {
    const QFont& font = cell.is_unknown_author ? italic_font_ : normal_font_;
    const QFontMetrics& metrics = cell.is_unknown_author ? italic_metrics_ : normal_metrics_;
    painter.setFont(font);
    const int top = area.top() + G::CELL_PADDING_TOP;

    // A text from the left padding is shaped only as far as the cell shows; a cut one always
    // starts there, so that its start shows whatever the column's alignment.
    const bool from_left = column.align == TextAlign::LEFT || cell.is_cut;
    std::string_view text = cell.text;
    // Declared outside the block below because the pointer may refer to it until the runs are
    // built. When nothing is shortened, the pointer stays on the cell's own spans and no copy is
    // made.
    std::vector<Indices> spans_in_view;
    const std::vector<Indices>* spans = &cell.list_of_indices;
    if (from_left) {
        const int text_left = area.left() + G::CELL_PADDING_LEFT;
        // The room runs from the text's start to the visible right edge: with the text at 104 and
        // a visible part at 100 of width 60, it is 160 - 104 = 56.
        const VisibleText shown = visible_start(text, visible.left() + visible.width() - text_left);
        if (shown.is_cut) {
            text = shown.text;
            // The spans must be limited along with the text, or they could point past its new end.
            spans_in_view = spans_within(cell.list_of_indices, shown.code_point_count);
            spans = &spans_in_view;
        }
    }

    std::vector<SequenceRun> runs;
    const auto add_run = [&](std::string_view slice, bool matched) {
        runs.push_back(SequenceRun{slice, matched, metrics.horizontalAdvance(to_qstring(slice))});
    };
    iterate_match_indices(
        text, *spans, [&](std::string_view slice, bool, bool) { add_run(slice, false); },
        [&](std::string_view slice, bool, bool) { add_run(slice, true); });
    int width = 0;
    for (const SequenceRun& run : runs) width += run.width;
    // The width may be that of a shortened text, which is harmless because shortening happens only
    // for left placement, where the width is not used. Right and centre placement have measured
    // the full text.
    const int left = aligned_left(area, G::CELL_PADDING_LEFT, G::CELL_PADDING_RIGHT, width,
                                  from_left ? TextAlign::LEFT : column.align);

    // The start is already aligned, so the layout is asked for LEFT; passing the column's
    // alignment would apply it twice.
    const SequenceTextLayout layout =
        layout_sequence_text(left, top, runs, TextAlign::LEFT, metrics.lineSpacing(), HIGHLIGHT_PADDING);
    // In a selected row a match keeps its highlight background but takes the selection's
    // foreground.
    const QColor highlight_foreground = is_selected ? foreground : to_qcolor(Colours::HIGHLIGHT_FORE);
    for (const PlacedSequenceRun& run : layout.runs) {
        if (run.highlight) {
            const Bounds& h = *run.highlight;
            // Covers the bounds from left to left + width() inclusive, and likewise downwards:
            // bounds of 20 by 12 are filled as 21 by 13. The fill comes before the run's text,
            // which would otherwise be hidden.
            painter.fillRect(QRect(h.left(), h.top(), h.width() + 1, h.height() + 1),
                             to_qcolor(Colours::HIGHLIGHT_BACK));
        }
        painter.setPen(run.matched ? highlight_foreground : foreground);
        painter.drawText(run.x, run.y + metrics.ascent(), to_qstring(run.text));
    }
}

void TableListPainter::paint_banner(QPainter& painter, const QRect& area) const {
    painter.setFont(banner_font_);
    painter.setPen(to_qcolor(Colours::BANNER_FORE));
    // The height is held at 0 or more, as an area lower than the banner's offset would otherwise
    // give a negative one.
    const QRect text_area(area.left(), area.top() + G::BANNER_OFFSET, area.width(),
                          std::max(0, area.height() - G::BANNER_OFFSET));
    painter.drawText(text_area, Qt::AlignHCenter | Qt::AlignTop, to_qstring(BANNER_NO_MATCHING_TEASES));
}

}  // namespace torvix

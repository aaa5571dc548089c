/*
 * Draws a text as separate canvas items, split where matches begin and end. The constructor
 * measures each run, has the layout place them all, then creates the items and collects their ids.
 * Moving and destroying go through those ids, so highlights and texts stay together as one unit.
 */
#include "client/view/gui/widgets/canvas_sequence_text.hpp"

#include <cmath>

#include <QFontMetrics>

#include "client/query/match_indices.hpp"
#include "client/view/gui/util/qt_strings.hpp"
#include "common/view/gui/sequence_text_layout.hpp"

namespace torvix {

CanvasSequenceText::CanvasSequenceText(StyledCanvas& canvas, Point origin, std::string_view text, TextAlign align,
                                       const SequenceTextStyle& style, const std::vector<Indices>& list_of_indices,
                                       const QString& tag)
    : canvas_(canvas) {
    // Runs are measured in the font they are drawn in; the layout sees only these widths, so
    // another font here would leave gaps or overlaps between the runs.
    const QFontMetrics metrics(style.font);
    std::vector<SequenceRun> runs;
    const auto add_run = [&](std::string_view slice, bool matched) {
        runs.push_back(SequenceRun{slice, matched, metrics.horizontalAdvance(to_qstring(slice))});
    };
    iterate_match_indices(
        text, list_of_indices, [&](std::string_view slice, bool, bool) { add_run(slice, false); },
        [&](std::string_view slice, bool, bool) { add_run(slice, true); });

    // Rounding down rather than towards zero keeps the direction the same on both sides of the
    // origin: 3.7 becomes 3 and -0.5 becomes -1.
    const SequenceTextLayout layout =
        layout_sequence_text(static_cast<int>(std::floor(origin.x)), static_cast<int>(std::floor(origin.y)), runs,
                             align, metrics.lineSpacing(), style.highlight_padding);
    for (const PlacedSequenceRun& run : layout.runs) {
        if (run.highlight) {
            // The highlight's far corner is inclusive: the rectangle covers that pixel too.
            const Bounds& h = *run.highlight;
            ids_.push_back(canvas_.create_rectangle(Bounds(h.left(), h.top(), h.right() + 1, h.bottom() + 1),
                                                    CanvasRectangleOptions{.fill = style.highlight_background,
                                                                           .outline = {},
                                                                           .outline_width = 0,
                                                                           .tag = tag}));
        }
        // A matched run with a highlight adds two ids, the rectangle first and then its text; an
        // unhighlighted run adds one.
        ids_.push_back(canvas_.create_text(
            run.x, run.y, to_qstring(run.text),
            CanvasTextOptions{.font = style.font,
                              .fill = run.matched ? style.highlight_foreground : style.foreground,
                              .anchor = Anchor::NW,
                              .tag = tag}));
    }
    bounds_ = MutableBounds(layout.bounds);
}

// The shift is taken from the current bounds, not from the constructor's origin. With the bounds'
// left at 40, a new left of 55 moves every item by 15.
void CanvasSequenceText::move_to(std::optional<int> left, std::optional<int> top) {
    if (!left && !top) return;
    const int dx = left.value_or(bounds_.left()) - bounds_.left();
    const int dy = top.value_or(bounds_.top()) - bounds_.top();
    bounds_.translate(dx, dy);
    for (const WidgetId id : ids_) canvas_.move_item(id, dx, dy);
}

// Forgetting the ids makes a second call do nothing.
void CanvasSequenceText::destroy() {
    for (const WidgetId id : ids_) canvas_.delete_item(id);
    ids_.clear();
}

}  // namespace torvix

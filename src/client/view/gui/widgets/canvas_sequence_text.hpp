#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include <QColor>
#include <QFont>
#include <QString>

#include "client/query/indices.hpp"
#include "client/view/gui/widgets/styled_canvas.hpp"
#include "common/view/gui/geometry.hpp"

namespace torvix {

struct SequenceTextStyle {
    QFont font{};
    QColor foreground{};
    QColor highlight_foreground{};
    QColor highlight_background{};
    Padding highlight_padding{};
};

// A one-line text drawn as runs, its matched runs on a highlight background.
class CanvasSequenceText {
public:
    CanvasSequenceText(StyledCanvas& canvas, Point origin, std::string_view text, TextAlign align,
                       const SequenceTextStyle& style, const std::vector<Indices>& list_of_indices,
                       const QString& tag = {});

    [[nodiscard]] const Bounds& bounds() const { return bounds_; }
    [[nodiscard]] const std::vector<WidgetId>& widget_ids() const { return ids_; }

    // Moves every run so that the bounds' top-left corner lands on the new left and/or top.
    void move_to(std::optional<int> left, std::optional<int> top);
    void destroy();

private:
    StyledCanvas& canvas_;
    MutableBounds bounds_;
    std::vector<WidgetId> ids_;
};

}  // namespace torvix

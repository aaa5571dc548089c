#pragma once

#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "client/view/gui/util/deferred_restyle.hpp"
#include "common/view/gui/geometry.hpp"

class QPainter;

namespace torvix {

// Which point of an item its given position names.
enum class Anchor { NW, N, NE, W, CENTER, E, SW, S, SE };

struct CanvasTextOptions {
    QFont font{};
    QColor fill = Qt::black;
    Anchor anchor = Anchor::NW;
    QString tag{};
    // How the lines of a text of several lines line up with each other.
    Qt::AlignmentFlag justify = Qt::AlignLeft;
};

struct CanvasRectangleOptions {
    std::optional<QColor> fill = std::nullopt;
    QColor outline = Qt::black;
    int outline_width = 0;
    QString tag{};
};

// Draws an item of its owner's: the painter's origin lies at the item's top-left corner, and the
// area to draw is given in the same coordinates.
using CanvasPaintFunction = std::function<void(QPainter& painter, const QRect& area)>;

struct CanvasImageOptions {
    Anchor anchor = Anchor::NW;
    QString tag{};
};

// A themed widget that paints items (texts, rectangles, images, embedded widgets) in content
// coordinates, scrolled vertically by an offset, and paints only the items in view.
class StyledCanvas : public QWidget {
    Q_OBJECT

public:
    explicit StyledCanvas(const std::string& style = "XCanvas", QWidget* parent = nullptr);

    WidgetId create_text(double x, double y, const QString& text, const CanvasTextOptions& options);
    // Filled over [left, right) x [top, bottom); the outline is drawn inside those bounds.
    WidgetId create_rectangle(const Bounds& bounds, const CanvasRectangleOptions& options);
    WidgetId create_image(double x, double y, const QPixmap& image, const CanvasImageOptions& options = {});
    // Embeds a widget, which becomes the canvas's child, with its top-left corner at (x, y).
    WidgetId create_window(int x, int y, QWidget& widget, int width, int height);
    // An item its owner draws, asked for only the part that is to be painted: unlike a widget it
    // may be taller than any window can be.
    WidgetId create_painted(const Bounds& bounds, CanvasPaintFunction paint, const QString& tag = {});

    void move_item(WidgetId id, int dx, int dy);
    void set_rectangle_bounds(WidgetId id, const Bounds& bounds);
    void set_window_size(WidgetId id, int width, int height);
    void set_painted_bounds(WidgetId id, const Bounds& bounds);
    void set_fill(WidgetId id, const QColor& fill);
    // Removes the item; an embedded widget is hidden and deleted with it.
    void delete_item(WidgetId id);
    // Removes an embedded widget's item but keeps the widget, hidden and still the canvas's child,
    // for the caller to embed again; none if the item is not an embedded widget.
    QWidget* release_window(WidgetId id);
    void delete_with_tag(const QString& tag);

    [[nodiscard]] std::optional<Bounds> bbox(WidgetId id) const;
    [[nodiscard]] bool contains(WidgetId id) const { return items_.contains(id); }
    [[nodiscard]] std::size_t item_count() const { return items_.size(); }

    // The visible part of the content, in content coordinates.
    [[nodiscard]] Bounds view_bounds() const;
    // The items whose bounds meet the view, in drawing order: the only ones painted.
    [[nodiscard]] std::vector<WidgetId> items_in_view() const;

    [[nodiscard]] int y_offset() const { return y_offset_; }
    void set_y_offset(int y_offset);
    // A position in the widget as a position in the content.
    [[nodiscard]] QPoint to_content(QPoint widget_position) const { return widget_position + QPoint(0, y_offset_); }

    [[nodiscard]] const std::string& style_name() const { return style_; }

signals:
    void style_applied();

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    struct TextItem {
        QPointF top_left;
        QString text;
        QFont font;
        QColor fill;
        QSize size;
        Qt::AlignmentFlag justify;
    };
    struct RectangleItem {
        CanvasRectangleOptions options;
    };
    struct ImageItem {
        QPointF top_left;
        QPixmap image;
    };
    struct WindowItem {
        QPointer<QWidget> widget;
    };
    struct PaintedItem {
        CanvasPaintFunction paint;
    };
    struct Item {
        std::variant<TextItem, RectangleItem, ImageItem, WindowItem, PaintedItem> kind;
        MutableBounds bounds;
        QString tag;
    };

    WidgetId add(Item item);
    void place_window(const Item& item) const;
    void paint_item(QPainter& painter, const Item& item, const QRect& dirty) const;

    std::string style_;
    std::map<WidgetId, Item> items_;
    WidgetId next_id_ = 1;
    int y_offset_ = 0;
    DeferredRestyle restyle_;
};

// The pointer's position in the canvas's content coordinates, for an event at `position` in
// `receiver`: the canvas itself or a widget embedded in it.
[[nodiscard]] QPoint get_canvas_event_relative_coord(const StyledCanvas& canvas, const QWidget& receiver,
                                                     QPoint position);

// Where the top-left corner of a box of this size lies when its anchor point is at (x, y).
[[nodiscard]] QPointF anchored_top_left(double x, double y, QSizeF size, Anchor anchor);

}  // namespace torvix

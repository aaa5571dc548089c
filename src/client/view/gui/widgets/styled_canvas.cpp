/*
 * Keeps a scene of texts, rectangles, images, painted areas and embedded widgets, and shows the
 * part of it that the vertical offset selects. Items are stored by id with their bounds in content
 * coordinates; the create methods work out those bounds and hand the item to add, and later calls
 * look it up by id and do nothing when it is gone. Painted kinds are drawn on demand by
 * paintEvent, whereas embedded widgets are real children that have to be moved whenever the offset
 * or their bounds change.
 */
#include "client/view/gui/widgets/styled_canvas.hpp"

#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>

#include "client/view/gui/theme.hpp"

namespace torvix {

namespace {

// Joins one lambda per item kind into a single visitor for std::visit. Since no branch takes just
// anything, a new kind does not compile until each visitor handles it.
template <class... Ts>
struct Overloaded : Ts... {
    using Ts::operator()...;
};

// Rounds down for negative positions as well: -0.5 becomes -1, where a plain conversion would give
// 0.
Bounds bounds_of(QPointF top_left, QSize size) {
    const int left = qFloor(top_left.x());
    const int top = qFloor(top_left.y());
    return Bounds(left, top, left + size.width(), top + size.height());
}

// Right and bottom edges are exclusive, so boxes that merely touch, such as 0 to 20 and 20 to 40,
// do not meet.
bool meets(const Bounds& a, const Bounds& b) {
    return a.left() < b.right() && b.left() < a.right() && a.top() < b.bottom() && b.top() < a.bottom();
}

}  // namespace

QPointF anchored_top_left(double x, double y, QSizeF size, Anchor anchor) {
    double dx = 0;
    double dy = 0;
    switch (anchor) {
        case Anchor::NW:
            break;
        case Anchor::N:
            dx = size.width() / 2;
            break;
        case Anchor::NE:
            dx = size.width();
            break;
        case Anchor::W:
            dy = size.height() / 2;
            break;
        case Anchor::CENTER:
            dx = size.width() / 2;
            dy = size.height() / 2;
            break;
        case Anchor::E:
            dx = size.width();
            dy = size.height() / 2;
            break;
        case Anchor::SW:
            dy = size.height();
            break;
        case Anchor::S:
            dx = size.width() / 2;
            dy = size.height();
            break;
        case Anchor::SE:
            dx = size.width();
            dy = size.height();
            break;
    }
    // Only the shift is rounded down, and a fraction in x or y survives: a width of 15 centred on
    // 100 shifts by 7, not 7.5, and starts at 93.
    return {x - std::floor(dx), y - std::floor(dy)};
}

QPoint get_canvas_event_relative_coord(const StyledCanvas& canvas, const QWidget& receiver, QPoint position) {
    // Qt's mapTo requires the canvas to be an ancestor of the receiver, so any other widget must
    // be a descendant of it.
    const QPoint in_canvas = &receiver == &canvas ? position : receiver.mapTo(&canvas, position);
    return canvas.to_content(in_canvas);
}

// The lambda runs on later theme changes, which event passes to restyle_. The first styling is
// applied directly in the body and emits no signal.
StyledCanvas::StyledCanvas(const std::string& style, QWidget* parent)
    : QWidget(parent), style_(style), restyle_(*this, [this] {
          apply_canvas_style(*this, style_);
          emit style_applied();
      }) {
    // Qt does not paint a style sheet background for a plain QWidget subclass without this
    // attribute.
    setAttribute(Qt::WA_StyledBackground);
    apply_canvas_style(*this, style_);
}

WidgetId StyledCanvas::add(Item item) {
    const WidgetId id = next_id_++;
    const auto& [position, inserted] = items_.emplace(id, std::move(item));
    // Works on the stored item, because the parameter has been moved from. The widget is placed
    // before it is shown, so it does not appear elsewhere first.
    if (const auto* window = std::get_if<WindowItem>(&position->second.kind)) {
        place_window(position->second);
        if (window->widget) window->widget->show();
    }
    if (meets(position->second.bounds, view_bounds())) update();
    return id;
}

WidgetId StyledCanvas::create_text(double x, double y, const QString& text, const CanvasTextOptions& options) {
    const QFontMetrics metrics(options.font);
    int width = 0;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (const QString& line : lines) width = std::max(width, metrics.horizontalAdvance(line));
    // Every part of the split counts as a line, blank ones too: "a\nb\n" has three parts and, at a
    // line spacing of 16, a height of 48. An empty text still takes one line.
    const QSize size(width, static_cast<int>(lines.size()) * metrics.lineSpacing());
    const QPointF top_left = anchored_top_left(x, y, size, options.anchor);
    return add(Item{TextItem{top_left, text, options.font, options.fill, size, options.justify},
                    MutableBounds(bounds_of(top_left, size)), options.tag});
}

WidgetId StyledCanvas::create_rectangle(const Bounds& bounds, const CanvasRectangleOptions& options) {
    return add(Item{RectangleItem{options}, MutableBounds(bounds), options.tag});
}

WidgetId StyledCanvas::create_image(double x, double y, const QPixmap& image, const CanvasImageOptions& options) {
    // Measured in logical pixels: an image 200 pixels wide with a device pixel ratio of 2 takes up
    // 100.
    const QSize size = image.deviceIndependentSize().toSize();
    const QPointF top_left = anchored_top_left(x, y, size, options.anchor);
    return add(Item{ImageItem{top_left, image}, MutableBounds(bounds_of(top_left, size)), options.tag});
}

WidgetId StyledCanvas::create_window(int x, int y, QWidget& widget, int width, int height) {
    // The canvas becomes the widget's parent and so its owner. Changing the parent also hides the
    // widget, which is why add shows it.
    widget.setParent(this);
    return add(Item{WindowItem{&widget}, MutableBounds(x, y, x + width, y + height), {}});
}

WidgetId StyledCanvas::create_painted(const Bounds& bounds, CanvasPaintFunction paint, const QString& tag) {
    return add(Item{PaintedItem{std::move(paint)}, MutableBounds(bounds), tag});
}

void StyledCanvas::move_item(WidgetId id, int dx, int dy) {
    const auto found = items_.find(id);
    if (found == items_.end() || (dx == 0 && dy == 0)) return;
    Item& item = found->second;
    // The old place is kept because it needs repainting too; otherwise an item moved out of view
    // would leave its picture behind.
    const Bounds before = item.bounds;
    item.bounds.translate(dx, dy);
    // Texts and images hold a corner of their own that must move along with the bounds. Rectangles
    // and painted areas are drawn from the bounds, and a window has its widget moved.
    std::visit(Overloaded{[&](TextItem& text) { text.top_left += QPointF(dx, dy); },
                          [&](ImageItem& image) { image.top_left += QPointF(dx, dy); }, [&](RectangleItem&) {},
                          [&](WindowItem&) { place_window(item); }, [](PaintedItem&) {}},
               item.kind);
    if (meets(before, view_bounds()) || meets(item.bounds, view_bounds())) update();
}

void StyledCanvas::set_rectangle_bounds(WidgetId id, const Bounds& bounds) {
    const auto found = items_.find(id);
    if (found == items_.end() || !std::holds_alternative<RectangleItem>(found->second.kind)) return;
    found->second.bounds = MutableBounds(bounds);
    update();
}

void StyledCanvas::set_window_size(WidgetId id, int width, int height) {
    const auto found = items_.find(id);
    if (found == items_.end() || !std::holds_alternative<WindowItem>(found->second.kind)) return;
    found->second.bounds.resize(width, height);
    // No repaint is requested here, as Qt itself repaints what a child widget covers or uncovers
    // when its geometry changes.
    place_window(found->second);
}

void StyledCanvas::set_painted_bounds(WidgetId id, const Bounds& bounds) {
    const auto found = items_.find(id);
    if (found == items_.end() || !std::holds_alternative<PaintedItem>(found->second.kind)) return;
    const Bounds before = found->second.bounds;
    found->second.bounds = MutableBounds(bounds);
    if (meets(before, view_bounds()) || meets(bounds, view_bounds())) update();
}

void StyledCanvas::set_fill(WidgetId id, const QColor& fill) {
    const auto found = items_.find(id);
    if (found == items_.end()) return;
    std::visit(Overloaded{[&](TextItem& text) { text.fill = fill; },
                          [&](RectangleItem& rectangle) { rectangle.options.fill = fill; }, [](ImageItem&) {},
                          [](WindowItem&) {}, [](PaintedItem&) {}},
               found->second.kind);
    if (meets(found->second.bounds, view_bounds())) update();
}

void StyledCanvas::delete_item(WidgetId id) {
    const auto found = items_.find(id);
    if (found == items_.end()) return;
    if (const auto* window = std::get_if<WindowItem>(&found->second.kind); window != nullptr && window->widget) {
        window->widget->hide();
        // Deleted only once control is back in the event loop, so an item can be removed from a
        // handler of its own widget. Hiding it first makes it disappear at once.
        window->widget->deleteLater();
    }
    items_.erase(found);
    update();
}

// Drops the item but keeps its widget, unlike delete_item. The widget comes back hidden and still
// a child of the canvas, so it is destroyed with the canvas unless the caller gives it another
// parent. An unknown id or an item of another kind gives null and changes nothing.
QWidget* StyledCanvas::release_window(WidgetId id) {
    const auto found = items_.find(id);
    if (found == items_.end()) return nullptr;
    const auto* window = std::get_if<WindowItem>(&found->second.kind);
    if (window == nullptr) return nullptr;
    QWidget* widget = window->widget;
    if (widget != nullptr) widget->hide();
    items_.erase(found);
    update();
    return widget;
}

void StyledCanvas::delete_with_tag(const QString& tag) {
    // The ids are collected first, because delete_item erases from the container this loop walks
    // through.
    std::vector<WidgetId> tagged;
    for (const auto& [id, item] : items_) {
        if (item.tag == tag) tagged.push_back(id);
    }
    for (const WidgetId id : tagged) delete_item(id);
}

std::optional<Bounds> StyledCanvas::bbox(WidgetId id) const {
    const auto found = items_.find(id);
    if (found == items_.end()) return std::nullopt;
    return found->second.bounds;
}

// The visible part in content coordinates: a canvas 200 high at offset 300 covers 300 to 500.
// There is no sideways offset, so the left edge is 0.
Bounds StyledCanvas::view_bounds() const {
    return Bounds(0, y_offset_, width(), y_offset_ + height());
}

std::vector<WidgetId> StyledCanvas::items_in_view() const {
    const Bounds view = view_bounds();
    std::vector<WidgetId> ids;
    for (const auto& [id, item] : items_) {
        if (meets(item.bounds, view)) ids.push_back(id);
    }
    return ids;
}

void StyledCanvas::set_y_offset(int y_offset) {
    if (y_offset == y_offset_) return;
    y_offset_ = y_offset;
    // The painter's shift does not touch child widgets, so each has to be moved to follow the
    // offset.
    for (const auto& [id, item] : items_) {
        if (std::holds_alternative<WindowItem>(item.kind)) place_window(item);
    }
    update();
}

void StyledCanvas::place_window(const Item& item) const {
    const auto& window = std::get<WindowItem>(item.kind);
    if (!window.widget) return;
    // Goes from content to canvas coordinates: a top of 350 at offset 300 puts the widget at 50.
    window.widget->setGeometry(item.bounds.left(), item.bounds.top() - y_offset_, item.bounds.width(),
                               item.bounds.height());
}

void StyledCanvas::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    // The event's region is in canvas coordinates, so the clip has to be set before the painter is
    // shifted to content coordinates.
    painter.setClipRegion(event->region());
    painter.translate(0, -y_offset_);
    // The exposed part in content coordinates: rows 0 to 50 at offset 300 become 300 to 350.
    const QRect dirty = event->rect().translated(0, y_offset_);
    // QRect's right and bottom name the last pixel inside, while Bounds takes the edge just past
    // it, hence the added 1.
    const Bounds dirty_bounds(dirty.left(), dirty.top(), dirty.right() + 1, dirty.bottom() + 1);
    for (const WidgetId id : items_in_view()) {
        const Item& item = items_.at(id);
        if (meets(item.bounds, dirty_bounds)) paint_item(painter, item, dirty);
    }
}

void StyledCanvas::paint_item(QPainter& painter, const Item& item, const QRect& dirty) const {
    std::visit(
        Overloaded{[&](const TextItem& text) {
                       painter.setFont(text.font);
                       painter.setPen(text.fill);
                       // Drawn from its own corner, so that no coordinate the text engine sees grows
                       // with the height of the content.
                       painter.save();
                       painter.translate(text.top_left);
                       painter.drawText(QRectF(QPointF(0, 0), QSizeF(text.size)), text.justify | Qt::AlignTop,
                                        text.text);
                       painter.restore();
                   },
                   [&](const RectangleItem& rectangle) {
                       const Bounds& b = item.bounds;
                       const QRect box(b.left(), b.top(), b.width(), b.height());
                       if (rectangle.options.fill) painter.fillRect(box, *rectangle.options.fill);
                       // The outline is four filled strips inside the bounds, so it never reaches
                       // beyond the area that repaints are based on. In a box 10 high with an
                       // outline of 2, the bottom strip starts at row 8.
                       const int outline = rectangle.options.outline_width;
                       if (outline <= 0) return;
                       painter.fillRect(QRect(box.left(), box.top(), box.width(), outline), rectangle.options.outline);
                       painter.fillRect(QRect(box.left(), box.bottom() + 1 - outline, box.width(), outline),
                                        rectangle.options.outline);
                       painter.fillRect(QRect(box.left(), box.top(), outline, box.height()), rectangle.options.outline);
                       painter.fillRect(QRect(box.right() + 1 - outline, box.top(), outline, box.height()),
                                        rectangle.options.outline);
                   },
                   [&](const ImageItem& image) { painter.drawPixmap(image.top_left, image.image); },
                   [](const WindowItem&) {},
                   [&](const PaintedItem& painted) {
                       const Bounds& b = item.bounds;
                       // Only the exposed part is passed on, and relative to the item's own
                       // corner: with a top of 100 and rows 120 to 150 exposed, the function is
                       // asked for 20 to 50.
                       const QRect area = QRect(b.left(), b.top(), b.width(), b.height()).intersected(dirty);
                       if (area.isEmpty() || !painted.paint) return;
                       painter.save();
                       painter.translate(b.left(), b.top());
                       painted.paint(painter, area.translated(-b.left(), -b.top()));
                       // Undoes the shift to the item's corner, which would otherwise displace the
                       // items painted after it.
                       painter.restore();
                   }},
        item.kind);
}

bool StyledCanvas::event(QEvent* event) {
    // The theme change is noted for restyle_ and the event still goes on to QWidget for its usual
    // handling.
    if (DeferredRestyle::is_theme_change(*event)) restyle_.schedule();
    return QWidget::event(event);
}

}  // namespace torvix

#pragma once

#include <QHeaderView>
#include <vector>

#include "client/util/sort_keys.hpp"

namespace torvix {

class TableColumnLayout;
class TableListPainter;

// The heading strip: every shown column's heading with the line before it, the sorted column on
// its own background in bold, and the line under the strip. Clicks are reported by content
// position; the panel decides what they mean.
class TableListHeader final : public QHeaderView {
    Q_OBJECT

public:
    TableListHeader(const TableListPainter& painter, const TableColumnLayout& layout, QWidget* parent = nullptr);

    void set_active_sort_keys(std::vector<OrderedSortKey> list_of_active_sort_keys);

signals:
    // A left click at this x of the content (scrolling included).
    void heading_clicked(int content_x);
    // A right or middle click at this screen position.
    void heading_menu_requested(QPoint global_position);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    const TableListPainter& painter_;
    const TableColumnLayout& layout_;
    std::vector<OrderedSortKey> list_of_active_sort_keys_;
};

}  // namespace torvix

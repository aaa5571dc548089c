#pragma once

#include <QLayout>
#include <QList>
#include <vector>

namespace torvix {

// Lays a row of options out left to right in lines, as wide as each asks to be, and starts a
// new line where the next one would not fit, so that a narrow panel stacks its options instead
// of laying them over each other. An option narrower than the whole width gets all of it and,
// when it wraps its label, the height it then needs. An item can also be made to start a line.
class OptionFlowLayout : public QLayout {
    Q_OBJECT

public:
    explicit OptionFlowLayout(QWidget* parent = nullptr);
    ~OptionFlowLayout() override;
    OptionFlowLayout(const OptionFlowLayout&) = delete;
    OptionFlowLayout& operator=(const OptionFlowLayout&) = delete;

    void add_widget(QWidget* widget, bool starts_line = false);

    void addItem(QLayoutItem* item) override;
    [[nodiscard]] int count() const override { return static_cast<int>(items_.size()); }
    [[nodiscard]] QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;

    [[nodiscard]] Qt::Orientations expandingDirections() const override { return {}; }
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;

private:
    struct Item {
        QLayoutItem* item;
        bool starts_line;
    };

    // Places the items in a rectangle (or only measures, when `apply` is false); returns the
    // height they take.
    int arrange(const QRect& rect, bool apply) const;

    std::vector<Item> items_;
};

}  // namespace torvix

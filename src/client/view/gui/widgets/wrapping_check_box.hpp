#pragma once

#include <QCheckBox>
#include <QString>

namespace torvix {

// A check box whose label breaks between words when it is given less width than one line
// needs, instead of being cut. Its text stays the one given; only its drawing wraps.
class WrappingCheckBox : public QCheckBox {
    Q_OBJECT

public:
    explicit WrappingCheckBox(const QString& text, QWidget* parent = nullptr);

    // The label as drawn at a width: its words, as many to a line as fit.
    [[nodiscard]] QString wrapped_text(int width) const;

    [[nodiscard]] QSize minimumSizeHint() const override;
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    // The whole box answers the pointer, also under a second line of the label.
    [[nodiscard]] bool hitButton(const QPoint& position) const override;

private:
    // The size of the box with this label, as the check box measures its own.
    [[nodiscard]] QSize size_with_label(const QString& label) const;
};

}  // namespace torvix

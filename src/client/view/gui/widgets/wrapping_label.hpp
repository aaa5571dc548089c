#pragma once

#include <QLabel>

namespace torvix {

// A themed label whose text wraps at whatever width its layout gives it. Qt's word-wrapped
// label already measures the space inside its own padding and border, so only the last width
// applied is kept here, for owners that lay out by it.
class WrappingLabel : public QLabel {
    Q_OBJECT

public:
    explicit WrappingLabel(const QString& text = {}, const std::string& style = "TLabel", QWidget* parent = nullptr);

    [[nodiscard]] int last_width() const { return last_width_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    int last_width_ = -1;
};

}  // namespace torvix

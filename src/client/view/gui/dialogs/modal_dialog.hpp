#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include <QDialog>
#include <QRect>

class QHBoxLayout;
class QPushButton;

namespace torvix {

class StyledFrame;

struct ModalDialogOptions {
    int width = 640;
    int height = 480;
    std::string title{};
    bool resizeable = true;
    // When false, the window manager's close button and Escape do nothing.
    bool closeable = true;
};

// Where a dialog of the given size sits over its parent's window: centred across, a third of
// the way down.
[[nodiscard]] QRect modal_dialog_geometry(const QRect& parent_geometry, int width, int height);

// The base of the application's dialogs: a window over its parent that takes all of the
// application's input while it is shown, with a content frame above a centred row of buttons
// placed by column. Subclasses build their content, then call `present`.
class ModalDialog : public QDialog {
    Q_OBJECT

public:
    ModalDialog(QWidget* parent, const ModalDialogOptions& options);

    [[nodiscard]] StyledFrame& content_frame() const { return *content_frame_; }
    [[nodiscard]] bool is_closeable() const { return closeable_; }

    QPushButton& add_button(const QString& text, int column, std::function<void()> command, bool is_hidden = false);
    void hide_button(int column);
    void show_button(int column);
    void focus_button(int column);
    // The buttons of a column, in the order they were added.
    [[nodiscard]] std::vector<QPushButton*> buttons_in_column(int column) const;

    // Shows the dialog over its parent, waits until it is on screen and takes the focus. Events
    // are served meanwhile: a dialog deleted when closed may be gone when this returns.
    void present();

public slots:
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    // A dialog that cannot be resized grows, placed again by its parent, until its content and
    // buttons fit in it. Buttons added or shown later do it themselves.
    void grow_to_fit_content();

private:
    struct ButtonColumn {
        QWidget* holder = nullptr;
        std::vector<QPushButton*> buttons;
    };

    ButtonColumn& column_of(int column);
    [[nodiscard]] QRect placement_reference() const;

    bool resizeable_;
    bool closeable_;
    StyledFrame* content_frame_;
    QWidget* button_frame_;
    QHBoxLayout* button_layout_;
    std::map<int, ButtonColumn> columns_;
};

}  // namespace torvix

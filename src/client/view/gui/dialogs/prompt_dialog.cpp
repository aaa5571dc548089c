/*
 * Builds a message prompt with an icon, a headline, a detail text and one of three button sets,
 * and delivers the answer. A button records its response before it closes the dialog, and every
 * closing passes through done(), which fills in a cancel if nothing was recorded. The response
 * sits in shared storage, since the dialog deletes itself on closing while a caller may still be
 * waiting for the answer. open() returns once the prompt is shown, whereas ask() also runs an
 * event loop until it has finished.
 */
#include "client/view/gui/dialogs/prompt_dialog.hpp"

#include <QEventLoop>
#include <QGridLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

#include "client/view/gui/graphics/render_images.hpp"
#include "client/view/gui/theme_styles.hpp"
#include "client/view/gui/util/qt_strings.hpp"
#include "client/view/gui/widgets/styled_frame.hpp"
#include "client/view/gui/widgets/wrapping_label.hpp"

namespace torvix {

namespace {

constexpr int ICON_HEIGHT = 48;
constexpr int MARGIN = 8;

QImage icon_image(PromptDialog::Icon icon, qreal device_pixel_ratio) {
    return icon == PromptDialog::Icon::ERROR ? render_error_image(ICON_HEIGHT, device_pixel_ratio)
                                             : render_warning_image(ICON_HEIGHT, device_pixel_ratio);
}

}  // namespace

// Only a prompt with a single "Okay" can be dismissed by Escape or the window's close button. The
// two kinds with a choice must be answered by a button.
PromptDialog::PromptDialog(QWidget* parent, const PromptDialogOptions& options)
    : ModalDialog(parent, ModalDialogOptions{.width = options.width,
                                             .height = options.height,
                                             .title = options.title,
                                             .closeable = options.buttons == Buttons::OKAY}) {
    setAttribute(Qt::WA_DeleteOnClose);

    auto* icon = new QLabel(&content_frame());
    icon->setObjectName(QStringLiteral("prompt_icon"));
    // Rendered for the pixel ratio of this dialog's screen, so the icon stays sharp on scaled
    // displays.
    icon->setPixmap(QPixmap::fromImage(icon_image(options.icon, devicePixelRatioF())));
    icon->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto* headline = new WrappingLabel(to_qstring(options.headline), std::string(Style::OnDialog::HEADING_LABEL),
                                       &content_frame());
    headline->setObjectName(QStringLiteral("prompt_headline"));
    auto* detail = new WrappingLabel(to_qstring(options.detail), std::string(Style::OnDialog::DETAIL_LABEL),
                                     &content_frame());
    detail->setObjectName(QStringLiteral("prompt_detail"));

    auto* layout = new QGridLayout(&content_frame());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* icon_cell = new QWidget(&content_frame());
    auto* icon_layout = new QGridLayout(icon_cell);
    icon_layout->setContentsMargins(MARGIN, MARGIN, 0, 0);
    icon_layout->addWidget(icon);
    auto* headline_cell = new QWidget(&content_frame());
    auto* headline_layout = new QGridLayout(headline_cell);
    headline_layout->setContentsMargins(MARGIN, MARGIN, MARGIN, 0);
    headline_layout->addWidget(headline);
    auto* detail_cell = new QWidget(&content_frame());
    auto* detail_layout = new QGridLayout(detail_cell);
    detail_layout->setContentsMargins(MARGIN, MARGIN, MARGIN, MARGIN);
    detail_layout->addWidget(detail);
    layout->addWidget(icon_cell, 0, 0, Qt::AlignLeft | Qt::AlignTop);
    layout->addWidget(headline_cell, 0, 1, Qt::AlignTop);
    // The detail text runs under both the icon and the headline, across two columns.
    layout->addWidget(detail_cell, 1, 0, 1, 2, Qt::AlignTop);
    // The headline's column takes the spare width and the detail's row the spare height, which
    // keeps the icon in its corner.
    layout->setColumnStretch(1, 1);
    layout->setRowStretch(1, 1);

    switch (options.buttons) {
        case Buttons::OKAY:
            // Column numbers set the order from left to right, and column 0 holds the affirmative
            // button that gets the focus.
            add_button(QStringLiteral("Okay"), 0, [this] { respond(Response::OKAY); });
            break;
        case Buttons::YES_NO:
            add_button(QStringLiteral("Yes"), 0, [this] { respond(Response::YES); });
            add_button(QStringLiteral("No"), 1, [this] { respond(Response::NO); });
            break;
        case Buttons::OKAY_CANCEL:
            add_button(QStringLiteral("Okay"), 0, [this] { respond(Response::OKAY); });
            add_button(QStringLiteral("Cancel"), 1, [this] { respond(Response::CANCEL); });
            break;
    }
    focus_button(0);
}

QPointer<PromptDialog> PromptDialog::open(QWidget* parent, const PromptDialogOptions& options) {
    QPointer<PromptDialog> dialog = new PromptDialog(parent, options);
    dialog->present();
    // Tested again because the prompt may have been closed and deleted during present().
    if (dialog) dialog->focus_button(0);
    return dialog;
}

// Yields CANCEL if the prompt disappears without an answer. The caller is blocked meanwhile, but
// events are still served.
PromptDialog::Response PromptDialog::ask(QWidget* parent, const PromptDialogOptions& options) {
    auto* dialog = new PromptDialog(parent, options);
    // The answer outlives a prompt that is closed while it is being shown.
    const auto response = dialog->response_;
    // Tells whether the dialog survived present(); the plain pointer would dangle if it did not.
    const QPointer<PromptDialog> guard(dialog);
    dialog->present();
    if (guard) {
        guard->focus_button(0);
        guard->wait_response();
    }
    return response->value_or(Response::CANCEL);
}

PromptDialog::Response PromptDialog::wait_response() {
    // A local share of the storage, because this object and its member may be gone when the loop
    // ends.
    const auto response = response_;
    // A response given earlier returns at once. A prompt that is not visible is not waited for, as
    // it might never finish and the loop would not end.
    if (!response->has_value() && isVisible()) {
        QEventLoop loop;
        connect(this, &QDialog::finished, &loop, &QEventLoop::quit);
        // Covers a prompt deleted without finishing, for example together with its parent.
        connect(this, &QObject::destroyed, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return response->value_or(Response::CANCEL);
}

void PromptDialog::respond(Response response) {
    // The first response stands. It must be stored before accept(), because accept() leads to
    // done(), which would otherwise record a cancel.
    if (!response_->has_value()) *response_ = response;
    accept();
}

void PromptDialog::done(int result) {
    // Any other way of closing answers "Cancel", unless a button answered first.
    if (!response_->has_value()) *response_ = Response::CANCEL;
    // Called after the response is stored, since it emits the finished signal that wakes
    // wait_response().
    ModalDialog::done(result);
}

}  // namespace torvix

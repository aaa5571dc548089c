#pragma once

#include <memory>
#include <optional>
#include <string>

#include <QPointer>

#include "client/view/gui/dialogs/modal_dialog.hpp"

namespace torvix {

struct PromptDialogOptions;

// A warning or error message with a choice of buttons. Made only on the heap (`open`): it
// deletes itself when it closes, so a prompt can also be left open while its opener goes on.
class PromptDialog : public ModalDialog {
    Q_OBJECT

public:
    enum class Icon { WARNING, ERROR };
    enum class Buttons { OKAY, YES_NO, OKAY_CANCEL };
    enum class Response { OKAY, YES, NO, CANCEL };

    // Builds the prompt and shows it; the parent owns it until it closes. Null when it was
    // closed while it was being shown.
    static QPointer<PromptDialog> open(QWidget* parent, const PromptDialogOptions& options);
    // Shows a prompt and waits for its response.
    static Response ask(QWidget* parent, const PromptDialogOptions& options);

    // Serves events until a response has been recorded or the prompt is gone; CANCEL when there
    // is none. The prompt may be deleted when this returns.
    Response wait_response();

    [[nodiscard]] std::optional<Response> response() const { return *response_; }

    void done(int result) override;

private:
    PromptDialog(QWidget* parent, const PromptDialogOptions& options);
    void respond(Response response);

    // Shared with a waiting caller, so it outlives the dialog.
    std::shared_ptr<std::optional<Response>> response_ = std::make_shared<std::optional<Response>>();
};

struct PromptDialogOptions {
    PromptDialog::Icon icon = PromptDialog::Icon::WARNING;
    std::string headline{};
    std::string detail{};
    std::string title{};
    PromptDialog::Buttons buttons = PromptDialog::Buttons::OKAY;
    int width = 400;
    int height = 160;
};

}  // namespace torvix

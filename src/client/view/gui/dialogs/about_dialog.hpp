#pragma once

#include <functional>
#include <string>
#include <vector>

#include <QPointer>

#include "client/view/about_rows.hpp"
#include "client/view/gui/dialogs/modal_dialog.hpp"

namespace torvix {

class ILocalManifest;

using UrlCommand = std::function<void(const std::string& url)>;

// Application, version, machine and licence facts in a scrollable table, with "Copy" and
// "Open" beside the addresses. Made only on the heap (`open`); it deletes itself when closed.
class AboutDialog : public ModalDialog {
    Q_OBJECT

public:
    static constexpr int WIDTH = 680;
    static constexpr int HEIGHT = 400;

    // The rows as this machine and runtime give them.
    [[nodiscard]] static std::vector<AboutRow> current_rows(const ILocalManifest* local_manifest);

    // Null when it was closed while it was being shown.
    static QPointer<AboutDialog> open(QWidget* parent, const std::vector<AboutRow>& rows, UrlCommand copy_to_clipboard,
                             UrlCommand open_url);

private:
    AboutDialog(QWidget* parent, const std::vector<AboutRow>& rows, UrlCommand copy_to_clipboard, UrlCommand open_url);
};

}  // namespace torvix

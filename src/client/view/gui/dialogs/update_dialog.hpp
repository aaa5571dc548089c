#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>

#include <QPointer>

#include "client/config/update_config.hpp"
#include "client/updater/cached_remote_update_data.hpp"
#include "client/updater/file_hasher.hpp"
#include "client/updater/file_tester.hpp"
#include "client/updater/restart_actions.hpp"
#include "client/updater/shutdown_action.hpp"
#include "client/updater/temp_directory.hpp"
#include "client/updater/update_strategy.hpp"
#include "client/view/gui/dialogs/modal_dialog.hpp"
#include "common/internet/url_scraper.hpp"
#include "common/util/ref.hpp"

class QLabel;
class QProgressBar;
class QTabWidget;

namespace torvix {

class LogText;
class ScrollableFrame;

// The cell in which the update leaves the action that restarts the application.
using ShutdownActionRef = IRef<std::shared_ptr<IShutdownAction>>;

// Where the dialog plans from and how the restart starts; the defaults are the running
// installation. Tests point them at an installation of their own.
struct UpdateDialogEnvironment {
    // The application's directory; the empty path is the working directory.
    std::filesystem::path root_directory{};
    // The fetched documents; the process-wide cache when null.
    RemoteUpdateDataCache* document_cache = nullptr;
    ExecutablePathSource executable_path_source = executable_path;
    RestartSettings restart_settings{};
};

// The user's way into the updater: fetches the online documents, plans the update, shows the
// plan in tabs and, on "Update", prepares it and closes the application so that the restart
// can replace it. Fetching, planning and preparing run on a worker thread while the dialog
// shows a busy bar and its log fills; a close asked for meanwhile waits until that step ends.
// Made only on the heap (`open`); it deletes itself when it closes.
class UpdateDialog : public ModalDialog {
    Q_OBJECT

public:
    enum Tab { LOG_TAB, UPDATE_TAB, ANALYSIS_TAB, BACKUP_TAB, VARIANTS_TAB, TAB_COUNT };
    static constexpr int CANCEL_COLUMN = 0;
    static constexpr int UPDATE_COLUMN = 1;

    // Builds and shows the dialog; the first check starts on the next turn of the event loop.
    // `local_manifest` (none when it could not be loaded) and `update_config`'s settings belong
    // to the owner, which outlives the dialog. Null when it was closed while it was being shown.
    static QPointer<UpdateDialog> open(QWidget* owner, UpdateConfig update_config, const ILocalManifest* local_manifest,
                                       std::unique_ptr<IFileHasher> file_hasher,
                                       std::unique_ptr<IFileTester> file_tester,
                                       std::unique_ptr<IUrlScraperFactory> scraper_factory,
                                       std::unique_ptr<ITempDirectoryCreator> temp_directory_creator,
                                       std::shared_ptr<ShutdownActionRef> shutdown_action_cell,
                                       std::function<void()> close_application,
                                       UpdateDialogEnvironment environment = {});

    [[nodiscard]] LogText& log_text() const { return *log_; }
    [[nodiscard]] QTabWidget& notebook() const { return *notebook_; }
    [[nodiscard]] QLabel& status_label() const { return *status_; }
    [[nodiscard]] QProgressBar& busy_bar() const { return *busy_bar_; }
    // The table shown in a tab, or null while the tab is hidden: a scrollable frame of cells, or
    // for the Analysis tab a file analysis view.
    [[nodiscard]] QWidget* table_of(Tab tab) const;
    [[nodiscard]] const std::optional<std::string>& requested_variant_name() const { return requested_variant_name_; }
    [[nodiscard]] bool is_working() const { return is_working_; }

    // Plans afresh for the variant (none for the installed one), as Switch does.
    void switch_variant(std::optional<std::string> variant_name);
    // What "Update" does.
    void prepare_update_and_close_application();

signals:
    // A check for updates has ended, whatever its outcome.
    void check_finished();
    // A preparation has ended without closing the dialog (it failed, or was declined).
    void preparation_finished();

public slots:
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    UpdateDialog(QWidget* owner, UpdateConfig update_config, const ILocalManifest* local_manifest,
                 std::unique_ptr<IFileHasher> file_hasher, std::unique_ptr<IFileTester> file_tester,
                 std::unique_ptr<IUrlScraperFactory> scraper_factory,
                 std::unique_ptr<ITempDirectoryCreator> temp_directory_creator,
                 std::shared_ptr<ShutdownActionRef> shutdown_action_cell, std::function<void()> close_application,
                 UpdateDialogEnvironment environment);

    void start();
    void check_for_updates();
    void show_plan();
    [[nodiscard]] bool confirm_platform();

    void set_status(std::string_view text, std::string_view style);
    void begin_work(std::string_view status_text);
    // False when a close was asked for meanwhile, which it then carries out.
    [[nodiscard]] bool end_work();
    void close_after_work();

    void clear_tables();
    void show_table(Tab tab, QWidget* table);

    UpdateConfig update_config_;
    const ILocalManifest* local_manifest_;
    std::unique_ptr<IFileHasher> file_hasher_;
    std::unique_ptr<IFileTester> file_tester_;
    std::unique_ptr<IUrlScraperFactory> scraper_factory_;
    std::unique_ptr<ITempDirectoryCreator> temp_directory_creator_;
    std::shared_ptr<ShutdownActionRef> shutdown_action_cell_;
    std::function<void()> close_application_;
    UpdateDialogEnvironment environment_;

    std::optional<std::string> requested_variant_name_;
    // The plan points into these documents.
    std::optional<CachedRemoteUpdateData> remote_data_;
    std::optional<UpdateStrategy> update_strategy_;
    bool is_working_ = false;
    bool close_requested_ = false;
    // Asked to stop when the dialog is closed while it works, so a slow download ends soon.
    std::stop_source stop_source_;

    QTabWidget* notebook_;
    LogText* log_;
    QLabel* status_;
    QProgressBar* busy_bar_;
    // One holder page per tab after the log; each holds at most one table.
    std::array<QWidget*, TAB_COUNT> pages_{};
    std::array<QWidget*, TAB_COUNT> tables_{};
};

}  // namespace torvix

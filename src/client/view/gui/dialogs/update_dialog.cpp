/*
 * Takes an update from check to restart in one dialog. open() shows the dialog and start() queues
 * check_for_updates(), whose results show_plan() turns into tabs; the Update button then hands the
 * stored plan to prepare_update_and_close_application(). Both long jobs run a lambda on a worker
 * thread between begin_work() and end_work(), and is_working_ turns away a second job meanwhile. A
 * close during that time is only noted, and end_work() carries it out, so its callers must stop at
 * once when it returns false.
 */
#include "client/view/gui/dialogs/update_dialog.hpp"

#include <QCloseEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "client/updater/prepare_update.hpp"
#include "client/updater/update_potential.hpp"
#include "client/view/gui/dialogs/file_analysis_table.hpp"
#include "client/view/gui/dialogs/prompt_dialog.hpp"
#include "client/view/gui/dialogs/update_dialog_tables.hpp"
#include "client/view/gui/theme.hpp"
#include "client/view/gui/theme_styles.hpp"
#include "client/view/gui/util/gui_thread_printer.hpp"
#include "client/view/gui/util/qt_strings.hpp"
#include "client/view/gui/util/run_worker_routine.hpp"
#include "client/view/gui/widgets/log_text.hpp"
#include "client/view/gui/widgets/scrollable_frame.hpp"
#include "client/view/gui/widgets/styled_frame.hpp"
#include "client/view/gui/widgets/styled_text.hpp"
#include "client/view/update_plan_rows.hpp"

namespace torvix {

namespace {

constexpr int STATUS_MARGIN = 4;

// Indexed by Tab, so the titles must keep the order of the enum: BACKUP_TAB is 3 and picks
// "Backup". A title too many fails to compile, but one too few leaves a null pointer at the end.
constexpr std::array<const char*, UpdateDialog::TAB_COUNT> TAB_TITLES{"Log", "Update", "Analysis", "Backup", "Variants"};

constexpr std::string_view PLATFORM_WARNING_DETAIL =
    "There is no main executable for the current operating system in the chosen target variant / version. "
    "Following the update, the application will close and there can be no attempt to start the new application. "
    "This problem can occur if you upgrade to a variant or version that supports a different operating system."
    "\n\nAre you sure you want to continue?";

// The page gets its layout here because show_table() adds the table through page->layout(), which
// would be null otherwise.
QWidget* table_page(QWidget& parent) {
    auto* page = new QWidget(&parent);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    return page;
}

}  // namespace

QPointer<UpdateDialog> UpdateDialog::open(QWidget* owner, UpdateConfig update_config,
                                          const ILocalManifest* local_manifest,
                                          std::unique_ptr<IFileHasher> file_hasher,
                                          std::unique_ptr<IFileTester> file_tester,
                                          std::unique_ptr<IUrlScraperFactory> scraper_factory,
                                          std::unique_ptr<ITempDirectoryCreator> temp_directory_creator,
                                          std::shared_ptr<ShutdownActionRef> shutdown_action_cell,
                                          std::function<void()> close_application,
                                          UpdateDialogEnvironment environment) {
    // A QPointer rather than a plain pointer: it turns null if the dialog is deleted while
    // present() runs, and the test before start() and the caller both depend on that.
    QPointer<UpdateDialog> dialog = new UpdateDialog(
        owner, update_config, local_manifest, std::move(file_hasher), std::move(file_tester),
        std::move(scraper_factory), std::move(temp_directory_creator), std::move(shutdown_action_cell),
        std::move(close_application), std::move(environment));
    dialog->present();
    if (dialog) dialog->start();
    return dialog;
}

// Members are initialised in the order the header declares them, so notebook_ exists before log_
// takes it as parent. Moving log_ above notebook_ in the class would pass an uninitialised
// pointer.
UpdateDialog::UpdateDialog(QWidget* owner, UpdateConfig update_config, const ILocalManifest* local_manifest,
                           std::unique_ptr<IFileHasher> file_hasher, std::unique_ptr<IFileTester> file_tester,
                           std::unique_ptr<IUrlScraperFactory> scraper_factory,
                           std::unique_ptr<ITempDirectoryCreator> temp_directory_creator,
                           std::shared_ptr<ShutdownActionRef> shutdown_action_cell,
                           std::function<void()> close_application, UpdateDialogEnvironment environment)
    : ModalDialog(owner, ModalDialogOptions{.title = "Update"}),
      update_config_(update_config),
      local_manifest_(local_manifest),
      file_hasher_(std::move(file_hasher)),
      file_tester_(std::move(file_tester)),
      scraper_factory_(std::move(scraper_factory)),
      temp_directory_creator_(std::move(temp_directory_creator)),
      shutdown_action_cell_(std::move(shutdown_action_cell)),
      close_application_(std::move(close_application)),
      environment_(std::move(environment)),
      notebook_(new QTabWidget(&content_frame())),
      log_(new LogText(3, notebook_)),
      status_(new QLabel(&content_frame())),
      busy_bar_(new QProgressBar(&content_frame())) {
    // Qt deletes the dialog only after a close that was accepted. A close event ignored in
    // closeEvent() therefore keeps it alive for the worker.
    setAttribute(Qt::WA_DeleteOnClose);
    set_widget_style(*notebook_, Style::Generic::NOTEBOOK);
    notebook_->setObjectName(QStringLiteral("update_notebook"));
    log_->fill_available_height();
    // The log is its own page and is never put into tables_, so clear_tables() and show_table()
    // leave it alone.
    pages_[LOG_TAB] = log_;
    notebook_->addTab(log_, QString::fromLatin1(TAB_TITLES[LOG_TAB]));
    // Adding the pages in enum order makes each tab's index equal to its Tab value: the log got 0,
    // Update gets 1 and Variants 4. setTabVisible() and setCurrentIndex() are called with Tab
    // values and need this.
    for (int tab = UPDATE_TAB; tab < TAB_COUNT; ++tab) {
        pages_[tab] = table_page(*notebook_);
        notebook_->addTab(pages_[tab], QString::fromLatin1(TAB_TITLES[tab]));
        notebook_->setTabVisible(tab, false);
    }

    status_->setObjectName(QStringLiteral("update_status"));
    // The verdict names variants and versions from the documents: never read as markup.
    status_->setTextFormat(Qt::PlainText);
    status_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    set_widget_style(*status_, Style::Generic::LABEL);
    set_widget_style(*busy_bar_, Style::Generic::PROGRESS_BAR);
    // No percentage is known while fetching or preparing: the bar only shows that work goes on.
    busy_bar_->setRange(0, 0);
    busy_bar_->setTextVisible(false);
    busy_bar_->hide();

    auto* layout = new QVBoxLayout(&content_frame());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(STATUS_MARGIN);
    layout->addWidget(notebook_, 1);
    layout->addWidget(status_, 0);
    layout->addWidget(busy_bar_, 0);

    // During work this close() ends in closeEvent(), which puts it off; Cancel therefore stays
    // enabled in begin_work() while the other ways to act are locked.
    add_button(QStringLiteral("Cancel"), CANCEL_COLUMN, [this] { close(); });
    add_button(QStringLiteral("Update"), UPDATE_COLUMN, [this] { prepare_update_and_close_application(); }, true);
}

void UpdateDialog::start() {
    // Planning compares against the local manifest by reference, so without one no check is queued
    // and the dialog only shows the error.
    if (local_manifest_ == nullptr) {
        set_status("Local manifest unavailable, update impossible", Style::OnDialog::StatusLabel::ERROR);
        focus_button(CANCEL_COLUMN);
        return;
    }
    // On the next turn of the event loop: the opener gets the dialog back at once, and the log
    // shows its first lines on a dialog already on screen.
    QTimer::singleShot(0, this, [this] { check_for_updates(); });
}

// Null for the log and for values outside the enum's tabs, such as TAB_COUNT, as well as for a tab
// that has no table at present.
QWidget* UpdateDialog::table_of(Tab tab) const {
    return tab > LOG_TAB && tab < TAB_COUNT ? tables_[tab] : nullptr;
}

// Ignored during work, because the running job still uses the plan that would be reset here. The
// name is kept in the dialog, so the queued check plans for it and show_plan() passes it on to the
// variant rows.
void UpdateDialog::switch_variant(std::optional<std::string> variant_name) {
    if (is_working_) return;
    requested_variant_name_ = std::move(variant_name);
    // The old plan is no longer the one asked for, even before the new check begins.
    update_strategy_.reset();
    hide_button(UPDATE_COLUMN);
    // The Switch button that asked is destroyed by the check: not while it is still signalling.
    QTimer::singleShot(0, this, [this] { check_for_updates(); });
}

void UpdateDialog::set_status(std::string_view text, std::string_view style) {
    status_->setText(to_qstring(text));
    set_widget_style(*status_, style);
}

// Locks what could start another job: the Update button and the whole Variants page with its
// Switch buttons. The flag backs this up for direct calls of the public methods, which test it
// themselves.
void UpdateDialog::begin_work(std::string_view status_text) {
    is_working_ = true;
    set_status(status_text, Style::Generic::LABEL);
    busy_bar_->show();
    for (QPushButton* button : buttons_in_column(UPDATE_COLUMN)) button->setEnabled(false);
    pages_[VARIANTS_TAB]->setEnabled(false);
}

// Undoes begin_work() and then settles a close that was put off. On false the dialog is closing,
// so the caller must show no results and emit no signal.
bool UpdateDialog::end_work() {
    is_working_ = false;
    busy_bar_->hide();
    for (QPushButton* button : buttons_in_column(UPDATE_COLUMN)) button->setEnabled(true);
    pages_[VARIANTS_TAB]->setEnabled(true);
    // is_working_ has to be false by now: closeEvent() would otherwise ignore this close as well
    // and the dialog would stay open.
    if (close_requested_) {
        close();
        return false;
    }
    return true;
}

void UpdateDialog::clear_tables() {
    for (int tab = UPDATE_TAB; tab < TAB_COUNT; ++tab) {
        notebook_->setTabVisible(tab, false);
        // The page owns the table; nothing of an earlier plan may stay behind.
        const std::unique_ptr<QWidget> old_table(tables_[tab]);
        // Cleared before old_table deletes the widget at the end of this pass, so table_of()
        // cannot return a dead table. On the first check the pointer is still null and the
        // deletion does nothing.
        tables_[tab] = nullptr;
    }
}

// Expects an empty page, which clear_tables() provides at the start of each check; a second table
// would be laid out below the first and only the later one remembered.
void UpdateDialog::show_table(Tab tab, QWidget* table) {
    tables_[tab] = table;
    pages_[tab]->layout()->addWidget(table);
    notebook_->setTabVisible(tab, true);
}

void UpdateDialog::check_for_updates() {
    // Two quick calls of switch_variant() queue two checks. The first already reads the latest
    // requested name, so one that arrives during its work can be dropped.
    if (is_working_) return;
    notebook_->setCurrentIndex(LOG_TAB);
    clear_tables();
    hide_button(UPDATE_COLUMN);
    // The plan goes before the documents because it points into them.
    update_strategy_.reset();
    remote_data_.reset();

    const std::string url = update_config_.update_directory_url();
    RemoteUpdateDataCache& cache =
        environment_.document_cache != nullptr ? *environment_.document_cache : RemoteUpdateDataCache::process_wide();
    // The worker writes to the log through these wrappers. They and the other locals are captured
    // by reference, which holds because the call below returns only when the lambda has ended.
    GuiThreadPrinter normal(*this, log_->normal_printer());
    GuiThreadPrinter error(*this, log_->error_printer());
    begin_work("Checking for updates...");
    const std::optional<std::string> unexpected = run_on_worker_thread(
        [&] {
            remote_data_ =
                CachedRemoteUpdateData::fetch(cache, url, *scraper_factory_, normal, error, stop_source_.get_token());
            // Leaves both results empty; show_plan() tells a failed fetch from a failed plan by
            // whether remote_data_ is set.
            if (!remote_data_) return;
            try {
                // Assigned only when planning returns. If it throws, update_strategy_ stays empty
                // from the reset above, and the Update button stays hidden.
                update_strategy_ = determine_update_strategy(UpdateStrategyRequest{
                    .root_directory = environment_.root_directory,
                    .requested_version = std::nullopt,
                    .requested_variant_name = requested_variant_name_,
                    .local_manifest = *local_manifest_,
                    .version_manifest = remote_data_->version_manifest(),
                    .asset_register = remote_data_->update_directory().asset_register(),
                    .file_hasher = *file_hasher_,
                    .file_tester = *file_tester_,
                    .executable_path_source = environment_.executable_path_source,
                    .backup_directory = update_config_.backup_directory(),
                });
            } catch (const UpdateStrategyError& failure) {
                // Caught inside the lambda as an expected outcome: remote_data_ survives, so the
                // Variants tab can still offer another variant to try.
                error.writeln("Failed to determine update strategy");
                normal.writeln("Cause: " + std::string(failure.what()));
            }
        },
        "Update check");
    if (unexpected) log_->error_printer().writeln("Unexpected error: " + *unexpected);
    // Nothing may follow a false result, not even check_finished().
    if (!end_work()) return;
    show_plan();
    focus_button(CANCEL_COLUMN);
    emit check_finished();
}

// Each stage returns early with its own status. A failed fetch shows no table; a failed plan or an
// installation with nothing to update shows Variants alone and leaves the log in front; an
// available update shows all four tables and the button.
void UpdateDialog::show_plan() {
    if (!remote_data_) {
        set_status("Unable to fetch update manifests", Style::OnDialog::StatusLabel::ERROR);
        return;
    }
    // Shown before the strategy is tested, since it needs only the fetched documents and the local
    // manifest. Its Switch buttons are the way on when the current variant has no plan or no
    // update.
    show_table(VARIANTS_TAB,
               make_variants_table(*pages_[VARIANTS_TAB],
                                   variant_rows(remote_data_->version_manifest(), local_manifest_->variant_name(),
                                                requested_variant_name_),
                                   [this](const std::string& name) { switch_variant(name); }));
    if (!update_strategy_) {
        set_status("Unable to determine update strategy", Style::OnDialog::StatusLabel::ERROR);
        return;
    }
    const UpdatePotential potential(*update_strategy_);
    if (!potential.is_update_available()) {
        set_status(potential.message(), Style::OnDialog::StatusLabel::OKAY);
        return;
    }
    show_table(ANALYSIS_TAB, make_file_analysis_table(*pages_[ANALYSIS_TAB], file_analysis_rows(*update_strategy_)));
    show_table(BACKUP_TAB, make_backup_table(*pages_[BACKUP_TAB], backup_file_rows(*update_strategy_)));
    show_table(UPDATE_TAB, make_releases_table(*pages_[UPDATE_TAB], release_rows(*update_strategy_)));
    notebook_->setCurrentIndex(UPDATE_TAB);
    // The only place that shows the button again after check_for_updates() has hidden it, so it
    // appears only together with a plan that brings an update.
    show_button(UPDATE_COLUMN);
    set_status(potential.message(), Style::OnDialog::StatusLabel::READY);
}

// Asks only when the plan has no executable to launch afterwards; otherwise it agrees at once
// without a prompt. Needs update_strategy_ to be set, which the caller has tested.
bool UpdateDialog::confirm_platform() {
    if (update_strategy_->launch_executable != nullptr) return true;
    const QPointer<UpdateDialog> self(this);
    const PromptDialog::Response response = PromptDialog::ask(
        this, PromptDialogOptions{.icon = PromptDialog::Icon::WARNING,
                                  .headline = "Unsupported target platform",
                                  .detail = std::string(PLATFORM_WARNING_DETAIL),
                                  .title = "Update Warning",
                                  .buttons = PromptDialog::Buttons::YES_NO,
                                  .height = 260});
    return self && response == PromptDialog::Response::YES;
}

void UpdateDialog::prepare_update_and_close_application() {
    if (is_working_ || !update_strategy_) return;
    if (!confirm_platform()) {
        emit preparation_finished();
        return;
    }
    notebook_->setCurrentIndex(LOG_TAB);
    const std::filesystem::path backup_directory = update_config_.backup_directory();
    const std::string url = update_config_.update_directory_url();
    const std::tm time_stamp = local_time_now();
    GuiThreadPrinter normal(*this, log_->normal_printer());
    GuiThreadPrinter error(*this, log_->error_printer());
    std::unique_ptr<RestartToPerformUpdateAction> action;
    // The reference holds through the work: switch_variant() and check_for_updates(), which reset
    // the plan, both return while is_working_ is set.
    const UpdateStrategy& strategy = *update_strategy_;
    begin_work("Preparing update...");
    const std::optional<std::string> unexpected = run_on_worker_thread(
        [&] {
            // Either expected failure is logged here and leaves action null, which is all the code
            // after the work needs to know.
            try {
                const std::unique_ptr<ITempDirectory> temp_directory = temp_directory_creator_->create();
                normal.writeln("Created update temp directory '" + temp_directory->path().string() + "'");
                action = prepare_update(PrepareUpdateArguments{
                    .update_strategy = strategy,
                    .backup_directory = backup_directory,
                    .time_stamp = time_stamp,
                    .update_directory_url = url,
                    .asset_register = *strategy.asset_register,
                    .temp_directory = *temp_directory,
                    .scraper_factory = *scraper_factory_,
                    .printer = normal,
                    .restart_settings = environment_.restart_settings,
                    .stop_token = stop_source_.get_token(),
                });
            } catch (const TempDirectoryError& failure) {
                normal.writeln();
                error.writeln("Failed to prepare update: " + std::string(failure.what()));
            } catch (const PrepareUpdateError& failure) {
                normal.writeln();
                error.writeln("Failed to prepare update: " + std::string(failure.what()));
            }
        },
        "Update prepare");
    if (unexpected) log_->error_printer().writeln("Unexpected error: " + *unexpected);
    // A close asked for meanwhile wins even over a finished preparation: the action is dropped
    // with the locals, the shutdown cell stays untouched and the application keeps running.
    if (!end_work()) return;
    // Covers the failures caught above and the unexpected one alike. The plan is kept, so Update
    // can be pressed again.
    if (!action) {
        set_status("Failed to prepare update", Style::OnDialog::StatusLabel::ERROR);
        focus_button(CANCEL_COLUMN);
        emit preparation_finished();
        return;
    }
    // Stored before the application is told to close, so that the action is already in the cell
    // when shutdown begins.
    shutdown_action_cell_->set(std::shared_ptr<IShutdownAction>(std::move(action)));
    // Closing the application destroys this dialog with it: nothing of it is used afterwards.
    const std::function<void()> close_application = close_application_;
    close();
    if (close_application) close_application();
}

void UpdateDialog::close_after_work() {
    // The worker still writes into this dialog.
    close_requested_ = true;
    // A stop source cannot be rearmed, so later jobs of this dialog would be stopped too; that
    // fits, as end_work() closes it next. Asking twice has no further effect.
    stop_source_.request_stop();
    set_status("Closing once the current step has ended...", Style::Generic::LABEL);
}

// Qt calls this for the Escape key. Passing it on during work would end the dialog under the
// worker, so it becomes a postponed close, or nothing if the dialog is not closeable.
void UpdateDialog::reject() {
    if (is_working_) {
        if (is_closeable()) close_after_work();
        return;
    }
    ModalDialog::reject();
}

void UpdateDialog::closeEvent(QCloseEvent* event) {
    if (is_working_) {
        close_after_work();
        // Keeps the window open and prevents the deletion on close. end_work() calls close() again
        // later, and that event passes to the base class.
        event->ignore();
        return;
    }
    ModalDialog::closeEvent(event);
}

}  // namespace torvix

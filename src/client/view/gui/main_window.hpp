#pragma once

#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/config/open_launch_config.hpp"
#include "client/config/summary_launch_config.hpp"
#include "client/config/update_config.hpp"
#include "client/output/html_file_writer.hpp"
#include "client/startup/dataset.hpp"
#include "client/updater/shutdown_action.hpp"
#include "client/util/database_stats.hpp"
#include "client/util/tease_match_sorter.hpp"
#include "client/view/gui/copy_formats.hpp"
#include "client/view/gui/main_window_values.hpp"
#include "client/view/gui/open_request.hpp"
#include "client/view/gui/popup_menu_callbacks.hpp"
#include "common/output/print/capturing_printer.hpp"
#include "common/util/ref.hpp"

class QMenu;
class QSplitter;

namespace torvix {

class LogText;
class RawQueryPanel;

// Holds the action the application runs once the main window has gone; shared, so that the
// entry can still read it after the window has been destroyed.
using ShutdownActionCell = SimpleRef<std::shared_ptr<IShutdownAction>>;

// The window the user works in: owns the data set and the values its panels share, lays them
// out, and carries out every command that reaches beyond one panel. Deleted when it is closed.
class MainWindow : public QWidget {
    Q_OBJECT

public:
    explicit MainWindow(DataSet data_set, QWidget* parent = nullptr);
    ~MainWindow() override;

    // The action left by the update dialog, or none.
    [[nodiscard]] std::shared_ptr<IShutdownAction> shutdown_action() const { return shutdown_action_cell_->get(); }
    [[nodiscard]] const std::shared_ptr<ShutdownActionCell>& shutdown_action_cell() const {
        return shutdown_action_cell_;
    }

    [[nodiscard]] const DataSet& data_set() const { return data_set_; }
    [[nodiscard]] MainWindowValues& values() { return values_; }

    // The whole catalogue in the active sort order, with the selection cleared first.
    void reset_results();

    void open_tease(const TeaseMatch& tease_match);
    void open_author_profile(const TeaseMatch& tease_match);
    void open_author_tease_list(const TeaseMatch& tease_match);
    void open_url(const std::string& url);

    // Puts the text on the system clipboard; an error prompt when the clipboard refuses it.
    void copy_to_clipboard(const std::string& text);
    void copy_url_of_tease(const TeaseMatch& tease_match);
    void copy_url_of_author_profile(const TeaseMatch& tease_match);
    // The copy key in a list: the tease menu's plain-text copy of the row or the card.
    void copy_tease_as_plain_text(const TeaseMatch& tease_match, PopupOrigin origin);

    void generate_summary();

    void open_about_dialog();
    void open_update_dialog();
    void open_stats_dialog();
    void open_config_dialog();

    // Hides the window and destroys it; whatever is in the shutdown-action cell stays for the entry.
    void close_application();

    // The menus the list and text panels pop up; built unshown, destroyed when closed.
    [[nodiscard]] QMenu* make_tease_menu(const TeaseMatch& tease_match, PopupOrigin origin);
    [[nodiscard]] QMenu* make_page_menu(const TeaseMatch& tease_match, const TeasePage* page, bool has_matching_pages);
    [[nodiscard]] PopupTeaseMenuCallback popup_tease_menu_callback();
    [[nodiscard]] PopupPageMenuCallback popup_page_menu_callback();
    [[nodiscard]] CopyTeaseCommand copy_tease_command();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    using Formatters = std::vector<std::shared_ptr<IFormatter>>;

    void build_window();
    void place_dividers();
    [[nodiscard]] Formatters make_copy_formatters(const CopyFormatOptions& options);
    void add_copy_menu(QMenu& menu, const QString& title, const Formatters& formatters,
                       std::function<void(IFormatter&)> print);
    void copy_through(IFormatter& formatter, const std::function<void(IFormatter&)>& print);
    void show_copy_error(const std::string& headline, const std::string& detail);
    void open_with_launcher(const OpenRequest& request);
    // Runs a command that reports into a log dialog, then leaves the dialog open with "Okay"
    // when something went wrong or debug launch is on, and closes it otherwise.
    void run_in_log_dialog(const std::string& title, const std::function<void(LogText&)>& body);

    DataSet data_set_;
    std::shared_ptr<ShutdownActionCell> shutdown_action_cell_;
    UpdateConfig update_config_;
    SummaryLaunchConfig summary_launch_config_;
    OpenLaunchConfig open_launch_config_;
    TeaseMatchSorter sorter_;
    CapturingPrinter clipboard_printer_;
    MainWindowValues values_;
    DatabaseStats database_stats_;
    std::vector<CopyFormat> copy_formats_;
    HtmlFileWriter html_file_writer_;

    QSplitter* outer_splitter_ = nullptr;
    QSplitter* inner_splitter_ = nullptr;
    RawQueryPanel* query_panel_ = nullptr;
    bool dividers_placed_ = false;
    // Commands that serve events while they run keep the window alive until they end.
    int busy_count_ = 0;
    bool close_when_idle_ = false;
};

}  // namespace torvix

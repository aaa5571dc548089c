/*
 * Joins the panels through one set of shared values and turns their requests into clipboard
 * copies, launches and a summary page. The constructor fills the values before it builds the
 * panels; the dividers wait for the first show event, when real widths exist. Formatted copies all
 * pass through one capturing printer, so only one may run at a time, while URLs go straight to the
 * clipboard. Launches and the summary report into a log dialog, and a close request is put off
 * while the busy count is above zero.
 */
#include "client/view/gui/main_window.hpp"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QGridLayout>
#include <QMenu>
#include <QPointer>
#include <QSplitter>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>

#include "client/output/html_formatter.hpp"
#include "client/util/launcher.hpp"
#include "client/view/gui/keypad_key_mapper.hpp"
#include "client/view/gui/main_window_shortcuts.hpp"
#include "client/view/gui/panels/browse_panel.hpp"
#include "client/view/gui/panels/match_info_panel.hpp"
#include "client/view/gui/panels/raw_query_panel.hpp"
#include "client/view/gui/panels/table_list_panel.hpp"
#include "client/view/gui/panels/tease_card_list_panel.hpp"
#include "client/view/gui/panels/text_matches_panel.hpp"
#include "client/view/gui/panels/toolbar_panel.hpp"
#include "client/view/gui/popup_menu_state.hpp"
#include "client/view/gui/summary_page.hpp"
#include "client/view/gui/theme.hpp"
#include "client/view/gui/theme_constants.hpp"
#include "client/view/gui/theme_styles.hpp"
#include "client/view/gui/util/qt_strings.hpp"
#include "client/view/gui/widgets/log_text.hpp"
#include "common/util/tease_urls.hpp"
#include "common/util/torvix_error.hpp"

namespace torvix {
namespace {

constexpr int INITIAL_WIDTH = 1024;
constexpr int INITIAL_HEIGHT = 600;
// Where the dividers start, as parts of their split pane's width.
constexpr double OUTER_DIVIDER_PART = 0.85;
constexpr double INNER_DIVIDER_PART = 0.5;
// Cards and rows are copied with highlighting, whole and without page refs.
constexpr CopyFormatOptions TEASE_COPY_OPTIONS{true, std::nullopt, false};

// What copying a card or a row prints, as the tease menu and the copy key do.
std::function<void(IFormatter&)> print_tease_copy(const TeaseMatch& match, PopupOrigin origin) {
    // The match is captured by value because the function is kept by menu actions and runs long
    // after this call has returned.
    if (origin == PopupOrigin::TEASE_CARD) return [match](IFormatter& f) { f.print_summary_of_tease(match); };
    // The row formatter wants a list, so the closure's own match is passed as a span of length
    // one; it lives as long as the closure does.
    return [match](IFormatter& f) { f.print_list_of_teases(std::span<const TeaseMatch>(&match, 1)); };
}

const IConfig& config_of(const DataSet& data_set) {
    // The constructor's initialiser list calls this, so missing settings end construction with an
    // exception before any child widget has been made.
    if (!data_set.config) throw TorvixError("The main window needs the loaded settings");
    return *data_set.config;
}

const IUserVariables& user_variables_of(const DataSet& data_set) {
    if (!data_set.user_variables) throw TorvixError("The main window needs the loaded user variables");
    return *data_set.user_variables;
}

// Places a split pane's divider at a part of its width, rounded down to whole pixels.
void place_divider(QSplitter& splitter, double part) {
    const int width = splitter.width();
    // With a width of 1024 and a part of 0.85 the product 870.4 becomes 870; a handle 5 pixels
    // wide then leaves 149 for the second pane.
    const int position = static_cast<int>(width * part);
    // The maximum keeps the second size from going negative when the pane is narrower than the
    // first part and the handle together.
    splitter.setSizes({position, std::max(0, width - position - splitter.handleWidth())});
}

SummaryFileOrError create_summary_file() {
    // The path travels as UTF-16, so a temporary directory with characters outside the local
    // narrow encoding still arrives intact.
    return create_summary_file_in(std::filesystem::path(QDir::tempPath().toStdU16String()));
}

// The "file:" address the browser is given for a local file.
std::string file_address_of(const std::filesystem::path& file) {
    // Full encoding escapes whatever an address may not hold: a space in the file name becomes
    // %20, for instance.
    return to_std_string(QUrl::fromLocalFile(QString::fromStdU16String(file.u16string())).toString(QUrl::FullyEncoded));
}

}  // namespace

// Members are initialised in the order the class declares them, and data_set_ comes first. The
// later ones therefore read the member, since the parameter has already been moved from. Moving
// data_set_ down in the class would break them.
MainWindow::MainWindow(DataSet data_set, QWidget* parent)
    : QWidget(parent, Qt::Window),
      data_set_(std::move(data_set)),
      shutdown_action_cell_(std::make_shared<ShutdownActionCell>()),
      update_config_(config_of(data_set_)),
      summary_launch_config_(config_of(data_set_)),
      open_launch_config_(config_of(data_set_)),
      sorter_(default_sort_keys()),
      database_stats_(data_set_.list_of_teases),
      copy_formats_(make_copy_formats(config_of(data_set_))),
      html_file_writer_(
          HtmlConfig(config_of(data_set_)), std::make_shared<FormatterCreator>("html", [this](IPrinter& printer) {
              // The browse options are read when the summary is written.
              return std::make_unique<HtmlFormatter>(
                  HtmlConfig(config_of(data_set_)), printer, true,
                  values_.browse_abbreviate_text.get() ? std::optional(COPY_ELLIPSIS_MAX_WIDTH) : std::nullopt,
                  values_.browse_page_refs.get());
          })) {
    // Closing deletes the window, so it has to be created with new and must not be used through a
    // plain pointer once a close has been accepted.
    setAttribute(Qt::WA_DeleteOnClose);
    // The values are filled before the panels exist, so each panel is built on the full, sorted
    // list with nothing selected.
    reset_results();
    build_window();
    // No pointer is kept: the mapper makes itself a child of the window and is destroyed with it.
    new KeypadKeyMapper(*this);
    add_query_focus_shortcuts(*this, [this] { query_panel_->set_focus(); });
}

// Left to the base class, the children would be deleted only after this class's members had gone.
// Direct children are enough, because each deletes its own descendants; deleting those here as
// well would free them twice. Open popup menus are direct children too, so they go while the
// clipboard printer still exists.
MainWindow::~MainWindow() {
    // The panels listen to the shared values, which are members: they must go while those live.
    qDeleteAll(findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
}

// Builds the widget tree once, from the constructor. Every widget gets a parent, so none is
// deleted by hand, and the callbacks may capture this because the destructor removes the widgets
// before the members.
void MainWindow::build_window() {
    setWindowTitle(QStringLiteral("Torvix"));
    resize(INITIAL_WIDTH, INITIAL_HEIGHT);

    auto* root_layout = new QVBoxLayout(this);
    root_layout->setContentsMargins(0, 0, 0, 0);
    auto* top_level_frame = new QFrame(this);
    top_level_frame->setObjectName("top_level_frame");
    apply_frame_style(*top_level_frame, Style::Generic::TOP_LEVEL_FRAME);
    root_layout->addWidget(top_level_frame);
    auto* window_layout = new QVBoxLayout(top_level_frame);
    window_layout->setContentsMargins(0, 0, 0, 0);
    window_layout->setSpacing(PANEL_MARGIN_Y);

    // Query panel and toolbar across the top.
    auto* top_frame = new QFrame(top_level_frame);
    top_frame->setObjectName("top_frame");
    apply_frame_style(*top_frame, Style::Generic::TOP_LEVEL_FRAME);
    auto* top_layout = new QGridLayout(top_frame);
    top_layout->setContentsMargins(0, 0, 0, 0);
    top_layout->setHorizontalSpacing(PANEL_MARGIN_X);
    // The query panel gets the same match list, selection and sort keys as the list panels below,
    // which is how a query's result reaches them without a direct call.
    query_panel_ = new RawQueryPanel(top_frame, data_set_.list_of_teases, user_variables_of(data_set_),
                                     values_.list_of_tease_matches, values_.selected_tease_index, sorter_,
                                     values_.list_of_active_sort_keys, values_.variables_changed);
    query_panel_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* toolbar = new ToolbarPanel(DialogOpeners{[this] { open_about_dialog(); }, [this] { open_update_dialog(); },
                                                   [this] { open_stats_dialog(); }, [this] { open_config_dialog(); }},
                                     top_frame);
    top_layout->addWidget(query_panel_, 0, 0);
    top_layout->addWidget(toolbar, 0, 1, Qt::AlignRight | Qt::AlignTop);
    // The query column takes all spare width, while the toolbar keeps its own size at the top
    // right.
    top_layout->setColumnStretch(0, 1);
    window_layout->addWidget(top_frame);

    // The lists beside the text of the selected tease.
    outer_splitter_ = new QSplitter(Qt::Horizontal, top_level_frame);
    outer_splitter_->setObjectName("outer_splitter");
    // The stretch of 1 gives spare height to the splitter, so the query row does not grow with the
    // window.
    window_layout->addWidget(outer_splitter_, 1);

    auto* list_frame = new QFrame(outer_splitter_);
    list_frame->setObjectName("list_frame");
    apply_frame_style(*list_frame, Style::Generic::TOP_LEVEL_FRAME);
    auto* list_layout = new QGridLayout(list_frame);
    list_layout->setContentsMargins(0, 0, 0, 0);
    list_layout->setHorizontalSpacing(PANEL_MARGIN_X);
    list_layout->setVerticalSpacing(PANEL_MARGIN_Y);
    auto* browse_panel = new BrowsePanel(
        BrowseOptions{values_.browse_only_matching_pages, values_.browse_abbreviate_text, values_.browse_page_refs},
        [this] { generate_summary(); }, list_frame);
    auto* match_info_panel = new MatchInfoPanel(
        data_set_.list_of_teases, values_.list_of_tease_matches, values_.selected_tease_index,
        [this] { reset_results(); }, list_frame);
    inner_splitter_ = new QSplitter(Qt::Horizontal, list_frame);
    inner_splitter_->setObjectName("inner_splitter");
    // The table goes in first and so stands on the left, with the cards on the right. Both get the
    // same list, selection and commands, so they are two views of one state.
    inner_splitter_->addWidget(new TableListPanel(
        inner_splitter_, values_.list_of_tease_matches, values_.selected_tease_index, sorter_,
        values_.list_of_active_sort_keys, [this](const Tease& tease) { open_with_launcher(open_tease_request(tease)); },
        popup_tease_menu_callback(), copy_tease_command()));
    inner_splitter_->addWidget(new TeaseCardListPanel(
        inner_splitter_, values_.list_of_tease_matches, values_.selected_tease_index, data_set_.thumbnail_database,
        [this](const Tease& tease) { open_with_launcher(open_tease_request(tease)); }, popup_tease_menu_callback(),
        copy_tease_command()));
    // Equal factors make both panes share a change of the window's width; the starting positions
    // come from place_dividers instead.
    inner_splitter_->setStretchFactor(0, 1);
    inner_splitter_->setStretchFactor(1, 1);
    list_layout->addWidget(browse_panel, 0, 0);
    list_layout->addWidget(match_info_panel, 0, 1);
    // Row 1 spans both columns, so the lists run beneath the browse options and the match
    // information together.
    list_layout->addWidget(inner_splitter_, 1, 0, 1, 2);
    list_layout->setRowStretch(1, 1);
    list_layout->setColumnStretch(1, 1);

    // The order of adding decides the sides: the lists must come first, because place_dividers
    // gives the larger part to the first pane.
    outer_splitter_->addWidget(list_frame);
    auto* text_matches_panel = new TextMatchesPanel(
        outer_splitter_, values_.list_of_tease_matches, values_.selected_tease_index,
        values_.show_only_matching_pages, values_.abbreviate_text, values_.show_page_refs, popup_page_menu_callback());
    // Its option row would otherwise keep the divider from its place on narrow windows; the
    // pane clips instead.
    text_matches_panel->setMinimumWidth(1);
    outer_splitter_->addWidget(text_matches_panel);
    outer_splitter_->setStretchFactor(0, 1);
    outer_splitter_->setStretchFactor(1, 1);

    // Set last, once all panels exist, so that the user can start typing a query when the window
    // appears.
    query_panel_->set_focus();
}

void MainWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A window can be shown again after being hidden. The flag limits the placing to the first
    // time, so dividers the user has moved stay where they are.
    if (!dividers_placed_) {
        dividers_placed_ = true;
        place_dividers();
    }
}

void MainWindow::place_dividers() {
    // The panes must have their real widths before the dividers can be placed by them.
    layout()->activate();
    // The outer divider goes first because it decides how wide the inner pane is. In a window 1024
    // wide the lists are given 870 pixels, and the inner divider then lands at 435, as far as the
    // panels' minimum widths allow.
    place_divider(*outer_splitter_, OUTER_DIVIDER_PART);
    // The list frame has just changed width; its layout must pass that on to the inner splitter,
    // or the half would be taken from the old width.
    inner_splitter_->parentWidget()->layout()->activate();
    place_divider(*inner_splitter_, INNER_DIVIDER_PART);
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (busy_count_ > 0) {
        // A running command still reports into this window; close once it has ended.
        close_when_idle_ = true;
        // An accepted close would delete the window, and the command still running would go on
        // with a dangling this.
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

void MainWindow::close_application() {
    // Hiding comes first so that the window disappears at once, even when closeEvent has to put
    // the closing off.
    hide();
    close();
}

// The constructor also calls this before build_window, when the panel pointers are still null, so
// it may work only through the shared values.
void MainWindow::reset_results() {
    // No panel may see a selection that points past the new list.
    values_.selected_tease_index.set(std::nullopt);
    // The sort keys are read at each call, so a reset keeps the order the user has chosen.
    values_.list_of_tease_matches.set(
        all_teases_as_matches(data_set_.list_of_teases, sorter_, values_.list_of_active_sort_keys.get()));
}

// ---- Copying ----------------------------------------------------------------------------------

void MainWindow::copy_to_clipboard(const std::string& text) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    const QString value = to_qstring(text);
    // Emptying the clipboard first keeps the check below honest: an equal text left from an
    // earlier copy could otherwise hide a refusal.
    clipboard->clear();
    clipboard->setText(value);
    // Setting reports no refusal: read the text back.
    if (clipboard->text() != value) {
        show_copy_error("Unable to copy to clipboard", "The system clipboard did not accept the text.");
    }
}

void MainWindow::copy_url_of_tease(const TeaseMatch& tease_match) {
    copy_to_clipboard(get_url_of_tease(tease_match.tease().tease_id()));
}

void MainWindow::copy_url_of_author_profile(const TeaseMatch& tease_match) {
    const Author& author = tease_match.tease().author();
    // Only an active author has a profile address to copy. For any other status the user gets a
    // prompt and the clipboard keeps its content.
    if (author.status() != AuthorStatus::ACTIVE) {
        show_copy_error("Error copying author link",
                        "Cannot copy URL of author profile because the author is not known");
        return;
    }
    copy_to_clipboard(get_url_of_author(author.author_id()));
}

void MainWindow::copy_tease_as_plain_text(const TeaseMatch& tease_match, PopupOrigin origin) {
    // The format is found by its label, so this text must equal the one in the format list;
    // without a match the copy key does nothing.
    const auto plain = std::find_if(copy_formats_.begin(), copy_formats_.end(),
                                    [](const CopyFormat& format) { return format.label == "as Plain Text"; });
    if (plain == copy_formats_.end()) return;
    // The formatter serves this one copy and writes into the shared clipboard printer, from which
    // copy_through then takes the text.
    const std::unique_ptr<IFormatter> formatter = plain->make_formatter(clipboard_printer_, TEASE_COPY_OPTIONS);
    copy_through(*formatter, print_tease_copy(tease_match, origin));
}

// The formatter must be one built on clipboard_printer_; output sent to another printer would not
// reach the clipboard.
void MainWindow::copy_through(IFormatter& formatter, const std::function<void(IFormatter&)>& print) {
    // Clearing first drops whatever an earlier print left behind, for example when it ended in an
    // exception.
    clipboard_printer_.clear();
    print(formatter);
    const std::string text = clipboard_printer_.text();
    // The text has been taken out by now, so the printer is empty again before the clipboard is
    // touched and an error prompt can appear.
    clipboard_printer_.clear();
    copy_to_clipboard(text);
}

// Makes one formatter for each copy format, in the same order, because add_copy_menu pairs the two
// lists by index. The options are fixed here, so a menu keeps the settings that held when it was
// built.
MainWindow::Formatters MainWindow::make_copy_formatters(const CopyFormatOptions& options) {
    Formatters formatters;
    for (const CopyFormat& format : copy_formats_) {
        formatters.push_back(format.make_formatter(clipboard_printer_, options));
    }
    return formatters;
}

void MainWindow::add_copy_menu(QMenu& menu, const QString& title, const Formatters& formatters,
                               std::function<void(IFormatter&)> print) {
    QMenu* submenu = menu.addMenu(title);
    submenu->setTearOffEnabled(false);
    for (std::size_t index = 0; index < copy_formats_.size(); ++index) {
        QAction* action = submenu->addAction(to_qstring(copy_formats_[index].label));
        // The action holds its own shared pointer, which keeps the formatter alive after the menu
        // builder's local list has gone. The submenus of a page menu share the same formatters.
        connect(action, &QAction::triggered, this,
                [this, formatter = formatters[index], print] { copy_through(*formatter, print); });
    }
}

// ---- Popup menus -------------------------------------------------------------------------------

QMenu* MainWindow::make_tease_menu(const TeaseMatch& tease_match, PopupOrigin origin) {
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setTearOffEnabled(false);
    // The list may be replaced while the menu is open: the menu keeps its own copy of the match.
    const TeaseMatch match = tease_match;
    // What is enabled is worked out once, while the menu is built; an open menu does not follow
    // later changes.
    const TeaseMenuState state = tease_menu_state(open_launch_config_.launch_option(), match.tease());

    // This helper captures by reference and is used only inside this method. The commands handed
    // to it outlive the call, so they must capture the match by value.
    const auto add = [&](const char* text, bool enabled, std::function<void()> command) {
        QAction* action = menu->addAction(QString::fromUtf8(text));
        action->setEnabled(enabled);
        // Naming the window as the receiver ends the connection when the window is destroyed, so a
        // command cannot run on a deleted window.
        connect(action, &QAction::triggered, this, std::move(command));
    };
    add("Open Tease", state.open_tease, [this, match] { open_tease(match); });
    add("Open Author Profile", state.open_author_profile, [this, match] { open_author_profile(match); });
    add("Open Author Tease List", state.open_author_tease_list, [this, match] { open_author_tease_list(match); });
    menu->addSeparator();
    add("Copy URL of Tease", true, [this, match] { copy_url_of_tease(match); });
    add("Copy URL of Author Profile", state.copy_author_url, [this, match] { copy_url_of_author_profile(match); });
    menu->addSeparator();

    const Formatters formatters = make_copy_formatters(TEASE_COPY_OPTIONS);
    // The origin picks both the title and the printed form: a card is copied as a summary, a row
    // as a list with one entry.
    add_copy_menu(*menu, origin == PopupOrigin::TEASE_CARD ? "Copy Card" : "Copy Row", formatters,
                  print_tease_copy(match, origin));
    return menu;
}

QMenu* MainWindow::make_page_menu(const TeaseMatch& tease_match, const TeasePage* page, bool has_matching_pages) {
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setTearOffEnabled(false);
    const TeaseMatch match = tease_match;
    const PageMenuState state = page_menu_state(match.tease(), page != nullptr, has_matching_pages);
    // Page copies follow the text panel's present options, unlike tease copies, whose options are
    // constant. With abbreviation on, the maximum width is passed; otherwise there is no limit.
    const Formatters formatters = make_copy_formatters(
        CopyFormatOptions{true, values_.abbreviate_text.get() ? std::optional(COPY_ELLIPSIS_MAX_WIDTH) : std::nullopt,
                          values_.show_page_refs.get()});

    const auto add_entry = [&](const char* text, bool enabled, std::function<void(IFormatter&)> print) {
        if (enabled) {
            add_copy_menu(*menu, QString::fromUtf8(text), formatters, std::move(print));
        } else {
            // A disabled entry is a plain action without a submenu, and its print function is
            // dropped unused.
            menu->addAction(QString::fromUtf8(text))->setEnabled(false);
        }
    };
    // The page may be null, and the function dereferences it, so this entry may be enabled only
    // when there is a page. The pointer is captured, not the page, which must therefore stay valid
    // while the menu is open.
    add_entry("Copy Page", state.copy_page, [match, page](IFormatter& f) { f.print_text_of_page(match, *page); });
    add_entry("Copy Matching Pages", state.copy_matching_pages,
              [match](IFormatter& f) { f.print_matching_text_of_tease(match, false); });
    add_entry("Copy All Pages", state.copy_all_pages,
              [match](IFormatter& f) { f.print_all_text_of_tease(match, false); });
    return menu;
}

PopupTeaseMenuCallback MainWindow::popup_tease_menu_callback() {
    // The callback may be kept longer than the window lives. The guarded pointer turns null when
    // the window is destroyed, and the call then does nothing.
    return [window = QPointer<MainWindow>(this)](QWidget*, int screen_x, int screen_y, const TeaseMatch& tease_match,
                                                 PopupOrigin origin) {
        if (window == nullptr) return;
        QMenu* menu = window->make_tease_menu(tease_match, origin);
        // Popping up returns at once instead of waiting for a choice, so the menu is left to
        // delete itself when it closes.
        menu->popup(QPoint(screen_x, screen_y));
        menu->setFocus();
    };
}

CopyTeaseCommand MainWindow::copy_tease_command() {
    // The copy key works without a menu, but needs the same guard because a panel keeps this
    // callback too.
    return [window = QPointer<MainWindow>(this)](const TeaseMatch& tease_match, PopupOrigin origin) {
        if (window != nullptr) window->copy_tease_as_plain_text(tease_match, origin);
    };
}

PopupPageMenuCallback MainWindow::popup_page_menu_callback() {
    return [window = QPointer<MainWindow>(this)](QWidget*, int screen_x, int screen_y, const TeaseMatch& tease_match,
                                                 const TeasePage* page, bool has_matching_pages) {
        if (window == nullptr) return;
        // A new menu is built for each request, so its entries match the page and the options of
        // that moment.
        QMenu* menu = window->make_page_menu(tease_match, page, has_matching_pages);
        menu->popup(QPoint(screen_x, screen_y));
        menu->setFocus();
    };
}

// ---- Opening -----------------------------------------------------------------------------------

void MainWindow::open_tease(const TeaseMatch& tease_match) {
    open_with_launcher(open_tease_request(tease_match.tease()));
}

void MainWindow::open_author_profile(const TeaseMatch& tease_match) {
    open_with_launcher(open_author_profile_request(tease_match.tease()));
}

void MainWindow::open_author_tease_list(const TeaseMatch& tease_match) {
    open_with_launcher(open_author_tease_list_request(tease_match.tease()));
}

void MainWindow::open_url(const std::string& url) {
    open_with_launcher(open_url_request(url));
}

void MainWindow::open_with_launcher(const OpenRequest& request) {
    // With launching switched off nothing happens at all, not even a log dialog; this covers
    // teases, author pages and plain URLs alike.
    if (open_launch_config_.launch_option() == LaunchOption::NONE) return;
    // The request is only borrowed, so the body must have finished before this method returns.
    run_in_log_dialog(request.dialog_title, [this, &request](LogText& log) {
        log.normal_printer().writeln(request.line);
        // A request that carries an error has nothing to open: the message goes to the log below
        // the request's line, and the launcher is not called.
        if (request.error) {
            log.error_printer().writeln(*request.error);
            return;
        }
        // There is no local file here, so the file argument stays empty and only the address is
        // passed on; the summary page passes both.
        launch(open_launch_config_, std::nullopt, request.url, log.normal_printer(), log.warning_printer(),
               log.error_printer(), log.debug_printer());
    });
}

// ---- Summary page ------------------------------------------------------------------------------

void MainWindow::generate_summary() {
    // Held for the whole run: a panel may replace the list while the log serves events.
    const TeaseMatchList list = values_.list_of_tease_matches.get();
    run_in_log_dialog("Generate Summary", [this, &list](LogText& log) {
        const SummaryLogPrinters printers{log.normal_printer(), log.warning_printer(), log.error_printer(),
                                          log.debug_printer()};
        // The choice of matching pages is read here, while abbreviation and page refs are read by
        // the formatter creator set up in the constructor. The file creator is passed as a
        // function, which leaves the time of creation to write_summary_page.
        const SummaryPageRequest request{
            *list, values_.browse_only_matching_pages.get(), html_file_writer_, create_summary_file,
            [this](const std::filesystem::path& file, const SummaryLogPrinters& to) {
                // The summary has its own launch settings, separate from those used for opening
                // teases. The launcher gets the file both as a path and as an encoded address.
                launch(summary_launch_config_, file, file_address_of(file), to.normal, to.warning, to.error, to.debug);
            }};
        write_summary_page(request, printers);
    });
}

// ---- Dialogs ------------------------------------------------------------------------------------


}  // namespace torvix

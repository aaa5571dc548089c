#include "client/view/gui/dialogs/update_dialog.hpp"

#include <gtest/gtest.h>

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <array>
#include <atomic>
#include <future>

#include "client/config/config_schema.hpp"
#include "client/view/gui/dialogs/file_analysis_table.hpp"
#include "client/view/gui/dialogs/prompt_dialog.hpp"
#include "client/view/gui/theme.hpp"
#include "client/view/gui/theme_colours.hpp"
#include "client/view/gui/theme_style_sheet.hpp"
#include "client/view/gui/theme_styles.hpp"
#include "client/view/gui/widgets/log_text.hpp"
#include "client/view/gui/widgets/scrollable_frame.hpp"
#include "client/view/gui/widgets/styled_frame.hpp"
#include "client/view/gui/widgets/styled_text.hpp"
#include "client/view/update_plan_rows.hpp"
#include "client/view/update_test_site.hpp"
#include "common/internet/url_scraper_factory.hpp"
#include "support/screenshot.hpp"

namespace torvix {
namespace {

using update_test::Release;
using update_test::ScratchDirectory;
using update_test::StandardReleases;
using update_test::UpdateTestSite;
using Table = std::vector<std::vector<std::string>>;

const std::string CHANGE_LOG_1_3_0 = "Faster search\n* A new tab\n  that wraps\n\nThanks to all";

// Counts the pools opened; each check opens one. A gate, when set, holds every fetch until
// it is opened.
class ObservedScraperFactory final : public IUrlScraperFactory {
public:
    explicit ObservedScraperFactory(std::shared_ptr<std::atomic<int>> pool_count,
                                    std::shared_future<void> gate = {})
        : pool_count_(std::move(pool_count)), gate_(std::move(gate)) {}

    [[nodiscard]] std::unique_ptr<IUrlScraperPool> new_pool(ScrapeCloseCallback close_callback) const override {
        ++*pool_count_;
        return std::make_unique<GatedPool>(factory_.new_pool(std::move(close_callback)), gate_);
    }

private:
    class GatedPool final : public IUrlScraperPool, public IUrlScraper {
    public:
        GatedPool(std::unique_ptr<IUrlScraperPool> pool, std::shared_future<void> gate)
            : pool_(std::move(pool)), gate_(std::move(gate)) {}
        IUrlScraper& scraper() override { return *this; }
        ScrapeResult try_scrape_url(std::string_view url, const ScrapeProgressCallback& progress,
                                    std::optional<std::uint64_t> max_content_size) override {
            if (gate_.valid()) gate_.wait();
            return pool_->scraper().try_scrape_url(url, progress, max_content_size);
        }
        void close(const ScrapeCloseCallback& close_callback) override { pool_->scraper().close(close_callback); }

    private:
        std::unique_ptr<IUrlScraperPool> pool_;
        std::shared_future<void> gate_;
    };

    UrlScraperFactory factory_;
    std::shared_ptr<std::atomic<int>> pool_count_;
    std::shared_future<void> gate_;
};

class UpdateDialogTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { configure_theme_styles(*qApp); }

    void SetUp() override {
        main_window.setGeometry(100, 100, 1024, 600);
        main_window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&main_window));
        site.install(StandardReleases::INSTALLED_MAIN_1_2_0, StandardReleases::MAIN_1_2_0);
        set_directory_url(site.directory_url());
        environment.root_directory = site.app.path();
        environment.document_cache = &cache;
        environment.executable_path_source = [this] { return site.executable(); };
    }

    void TearDown() override {
        if (dialog) dialog->close();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void set_directory_url(const std::string& url) {
        ASSERT_TRUE(CONFIG_SCHEMA.update.update_directory_url.try_set_value(config, url));
    }

    void publish_upgrade() {
        site.publish({{"main", {StandardReleases::MAIN_1_0_0, StandardReleases::MAIN_1_2_0, StandardReleases::MAIN_1_3_0}},
                      {"lite", {StandardReleases::LITE_0_9_0}}},
                     {{"1.3.0", CHANGE_LOG_1_3_0}});
    }

    void open(const ILocalManifest* local_manifest, std::shared_future<void> gate = {}) {
        dialog = UpdateDialog::open(
            &main_window, UpdateConfig(config), local_manifest, std::make_unique<LocalFileHasher>(),
            std::make_unique<LocalFileTester>(), std::make_unique<ObservedScraperFactory>(pool_count, std::move(gate)),
            std::make_unique<TempDirectoryCreator>(temp_parent.path()), shutdown_action_cell,
            [this] {
                ++close_application_calls;
                dialog_visible_at_close = dialog && dialog->isVisible();
            },
            environment);
        ASSERT_TRUE(dialog);
    }

    void wait_for_check() {
        QSignalSpy finished(dialog.data(), &UpdateDialog::check_finished);
        ASSERT_TRUE(finished.wait(20'000));
    }

    void open_and_check() {
        open(&site.local_manifest());
        wait_for_check();
    }

    [[nodiscard]] std::vector<QString> visible_tabs() const {
        std::vector<QString> titles;
        const QTabWidget& notebook = dialog->notebook();
        for (int tab = 0; tab < notebook.count(); ++tab) {
            if (notebook.isTabVisible(tab)) titles.push_back(notebook.tabText(tab));
        }
        return titles;
    }

    [[nodiscard]] QString log() const { return dialog->log_text().textbox().toPlainText(); }
    [[nodiscard]] QString status_style() const { return dialog->status_label().property(STYLE_PROPERTY).toString(); }
    [[nodiscard]] QPushButton& update_button() const { return *dialog->buttons_in_column(UpdateDialog::UPDATE_COLUMN).front(); }
    [[nodiscard]] QPushButton& cancel_button() const { return *dialog->buttons_in_column(UpdateDialog::CANCEL_COLUMN).front(); }
    [[nodiscard]] bool update_button_shown() const { return update_button().isVisibleTo(dialog); }

    // The cells of a tab's table, row by row: a label's text, "[text]" for a button, a text
    // area's plain text, and "" for a blank cell; a cell spanning columns counts once.
    [[nodiscard]] Table table(UpdateDialog::Tab tab) const {
        if (const auto* view = qobject_cast<const FileAnalysisTable*>(dialog->table_of(tab))) return view_table(*view);
        const ScrollableFrame* frame = frame_of(tab);
        if (frame == nullptr) return {};
        const auto* grid = static_cast<QGridLayout*>(frame->content_frame().layout());
        Table rows;
        for (int row = 0; row < grid->rowCount(); ++row) {
            std::vector<std::string> cells;
            const QWidget* previous = nullptr;
            for (int column = 0; column < grid->columnCount(); ++column) {
                const QLayoutItem* item = grid->itemAtPosition(row, column);
                if (item == nullptr || item->widget() == previous) continue;
                previous = item->widget();
                cells.push_back(cell_text(*item->widget()));
            }
            if (!cells.empty()) rows.push_back(cells);
        }
        return rows;
    }

    [[nodiscard]] ScrollableFrame* frame_of(UpdateDialog::Tab tab) const {
        return qobject_cast<ScrollableFrame*>(dialog->table_of(tab));
    }

    // The same for a table drawn by a view: a cell spanning columns counts once.
    static Table view_table(const QTableView& view) {
        Table rows;
        for (int row = 0; row < view.model()->rowCount(); ++row) {
            std::vector<std::string> cells;
            for (int column = 0; column < view.model()->columnCount(); column += view.columnSpan(row, column)) {
                cells.push_back(view.model()->index(row, column).data().toString().toStdString());
            }
            rows.push_back(cells);
        }
        return rows;
    }

    static std::string cell_text(const QWidget& cell) {
        if (const auto* label = qobject_cast<const QLabel*>(&cell)) return label->text().toStdString();
        if (const auto* text = cell.findChild<StyledText*>()) return text->toPlainText().toStdString();
        if (const auto* button = cell.findChild<QPushButton*>()) return "[" + button->text().toStdString() + "]";
        return "";
    }

    [[nodiscard]] QPushButton* switch_button(const std::string& variant) const {
        return dialog->table_of(UpdateDialog::VARIANTS_TAB)
            ->findChild<QPushButton*>(QString::fromStdString("switch_" + variant));
    }

    void press_switch(const std::string& variant) {
        QPushButton* button = switch_button(variant);
        ASSERT_NE(button, nullptr) << variant;
        QTest::mouseClick(button, Qt::LeftButton);
        wait_for_check();
    }

    // Runs `action` on the prompt that is active once the event loop turns.
    template <typename Action>
    static void on_active_modal(Action action) {
        QTimer::singleShot(0, [action] {
            QWidget* modal = QApplication::activeModalWidget();
            ASSERT_NE(modal, nullptr);
            action(*modal);
        });
    }

    static void press(QWidget& dialog, const QString& text) {
        for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
            if (button->text() == text) {
                QTest::mouseClick(button, Qt::LeftButton);
                return;
            }
        }
        ADD_FAILURE() << "no button " << text.toStdString();
    }

    void wait_until_deleted() {
        EXPECT_TRUE(QTest::qWaitFor([this] {
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return dialog.isNull();
        }));
    }

    QWidget main_window;
    UpdateTestSite site;
    ScratchDirectory temp_parent;
    update_test::MemoryConfig config;
    RemoteUpdateDataCache cache;
    UpdateDialogEnvironment environment;
    std::shared_ptr<std::atomic<int>> pool_count = std::make_shared<std::atomic<int>>(0);
    std::shared_ptr<ShutdownActionRef> shutdown_action_cell =
        std::make_shared<SimpleRef<std::shared_ptr<IShutdownAction>>>();
    int close_application_calls = 0;
    bool dialog_visible_at_close = true;
    QPointer<UpdateDialog> dialog;
};

TEST_F(UpdateDialogTest, WithoutALocalManifestNothingIsFetched) {
    publish_upgrade();
    open(nullptr);
    QTest::qWait(50);
    EXPECT_EQ(dialog->windowTitle(), "Update");
    EXPECT_EQ(dialog->status_label().text(), "Local manifest unavailable, update impossible");
    EXPECT_EQ(status_style(), Style::OnDialog::StatusLabel::ERROR.data());
    EXPECT_EQ(visible_tabs(), std::vector<QString>{"Log"});
    EXPECT_EQ(log(), "");
    EXPECT_FALSE(update_button_shown());
    EXPECT_EQ(*pool_count, 0);
}

enum class Site { UNREACHABLE, UP_TO_DATE, UPGRADE, UNPLANNABLE };

struct CheckCase {
    const char* name;
    Site site;
    std::vector<QString> tabs;
    UpdateDialog::Tab current_tab;
    std::string status;
    std::string_view status_style;
    bool update_button;
    // Texts the log holds, in this order.
    std::vector<std::string> log_texts;
};

class UpdateDialogCheckTest : public UpdateDialogTest, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(UpdateDialogCheckTest, ShowsWhatTheCheckFound) {
    const CheckCase& c = GetParam();
    if (c.site == Site::UP_TO_DATE) {
        site.publish({{"main", {StandardReleases::MAIN_1_0_0, StandardReleases::MAIN_1_2_0}}});
    } else {
        publish_upgrade();
    }
    if (c.site == Site::UNREACHABLE) set_directory_url(site.server.url_of("missing.json"));
    if (c.site == Site::UNPLANNABLE) environment.executable_path_source = [] { return "/elsewhere/torvix"; };
    open_and_check();

    EXPECT_EQ(visible_tabs(), c.tabs);
    EXPECT_EQ(dialog->notebook().currentIndex(), c.current_tab);
    EXPECT_EQ(dialog->status_label().text().toStdString(), c.status);
    EXPECT_EQ(status_style().toStdString(), c.status_style);
    EXPECT_EQ(update_button_shown(), c.update_button);
    EXPECT_TRUE(cancel_button().hasFocus());
    EXPECT_FALSE(dialog->busy_bar().isVisible());
    const std::string text = log().toStdString();
    std::size_t from = 0;
    for (const std::string& wanted : c.log_texts) {
        const std::size_t found = text.find(wanted, from);
        ASSERT_NE(found, std::string::npos) << wanted << "\nin\n" << text;
        from = found + wanted.size();
    }
    if (c.site == Site::UNREACHABLE) {
        EXPECT_EQ(text.find("version manifest"), std::string::npos) << text;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sites, UpdateDialogCheckTest,
    ::testing::Values(
        CheckCase{"Unreachable",
                  Site::UNREACHABLE,
                  {"Log"},
                  UpdateDialog::LOG_TAB,
                  "Unable to fetch update manifests",
                  Style::OnDialog::StatusLabel::ERROR,
                  false,
                  {"Fetching update directory\n", "Error: Failed to fetch update directory from 'file://",
                   "missing.json': Cannot read from file '"}},
        CheckCase{"UpToDate",
                  Site::UP_TO_DATE,
                  {"Log", "Variants"},
                  UpdateDialog::LOG_TAB,
                  "You have the current version: main / 1.2.0",
                  Style::OnDialog::StatusLabel::OKAY,
                  false,
                  {"Fetching update directory\n", "Fetching version manifest\n"}},
        CheckCase{"UpgradeAvailable",
                  Site::UPGRADE,
                  {"Log", "Update", "Analysis", "Backup", "Variants"},
                  UpdateDialog::UPDATE_TAB,
                  "Upgrade available to: main / 1.3.0",
                  Style::OnDialog::StatusLabel::READY,
                  true,
                  {"Fetching update directory\n", "Fetching version manifest\n"}},
        CheckCase{"NoPlan",
                  Site::UNPLANNABLE,
                  {"Log", "Variants"},
                  UpdateDialog::LOG_TAB,
                  "Unable to determine update strategy",
                  Style::OnDialog::StatusLabel::ERROR,
                  false,
                  {"Error: Failed to determine update strategy\n",
                   "Cause: Current executable '/elsewhere/torvix' is not running from the application directory\n"}}),
    [](const ::testing::TestParamInfo<CheckCase>& info) { return std::string(info.param.name); });

TEST_F(UpdateDialogTest, AnUpgradeFillsTheTablesOfThePlan) {
    publish_upgrade();
    open_and_check();
    EXPECT_EQ(table(UpdateDialog::ANALYSIS_TAB),
              (Table{{"Type", "File", "Status", "Action", "Size"},
                     {"Core", "new.txt", "New", "Acquire", "2.50", "KB"},
                     {"Core", "torvix", "Changed", "Acquire", "0.01", "KB"},
                     {"Core", "data.txt", "Changed", "Acquire", "0.01", "KB"},
                     {"Core", "old.txt", "Redundant", "Delete", "", ""},
                     {"Config", "user-variables.json", "Renamed", "Rename to vars.json", "", ""},
                     {"Config", "legacy.json", "Redundant", "Delete", "", ""},
                     {"Config", "user-config.json", "Relevant", "None", "", ""}}));
    EXPECT_EQ(table(UpdateDialog::BACKUP_TAB), (Table{{"Type", "File"},
                                                      {"Core", "torvix"},
                                                      {"Core", "data.txt"},
                                                      {"Core", "old.txt"},
                                                      {"Config", "user-variables.json"},
                                                      {"Config", "user-config.json"},
                                                      {"Config", "legacy.json"}}));
    EXPECT_EQ(table(UpdateDialog::UPDATE_TAB),
              (Table{{"Version", "Date", "Changes"},
                     {"1.3.0", "2024-05-01", "Faster search\n• A new tab\nthat wraps\nThanks to all"},
                     {"1.2.0", "2024-03-01", "Release 1.2.0"},
                     {"1.0.0", "2024-01-01", "Release 1.0.0"}}));
    EXPECT_EQ(table(UpdateDialog::VARIANTS_TAB), (Table{{"", "Variant Name", "Summary", "Status"},
                                                        {"", "main", "The main line", "Current"},
                                                        {"[Switch]", "lite", "The lite line", ""}}));

    // The newer release stands out from the ones already had.
    const auto* grid = static_cast<QGridLayout*>(frame_of(UpdateDialog::UPDATE_TAB)->content_frame().layout());
    const auto style_at = [grid](int row, int column) {
        return grid->itemAtPosition(row, column)->widget()->property(STYLE_PROPERTY).toString().toStdString();
    };
    EXPECT_EQ(style_at(1, 0), Style::InTable::NEW_VALUE_LABEL);
    EXPECT_EQ(style_at(2, 1), Style::InTable::VALUE_LABEL);
    const auto text_style_at = [grid](int row) {
        return grid->itemAtPosition(row, 2)->widget()->findChild<StyledText*>()->style_name();
    };
    EXPECT_EQ(text_style_at(1), Style::InTable::NEW_VALUE_TEXT);
    EXPECT_EQ(text_style_at(3), Style::InTable::READONLY_TEXT);
}

struct AnalysisWidthCase {
    const char* name;
    bool long_names;
    int dialog_width;
    bool scrolls_across;
};

TEST_F(UpdateDialogTest, AnalysisColumnsShowTheirWholeTextsAndFileAndActionTakeTheSpareWidth) {
    for (const AnalysisWidthCase& c :
         {AnalysisWidthCase{"default width", false, 640, false}, AnalysisWidthCase{"long names", true, 640, true},
          AnalysisWidthCase{"long names, wide", true, 1200, false}}) {
        Release upgrade = StandardReleases::MAIN_1_3_0;
        if (c.long_names) {
            upgrade.core_files.push_back({"resources/help/getting-started-with-queries.html", "help"});
            upgrade.config_files[3] = "settings/user-variables-of-this-installation.json";
        }
        site.publish({{"main", {StandardReleases::MAIN_1_0_0, StandardReleases::MAIN_1_2_0, upgrade}}});
        open_and_check();
        dialog->resize(c.dialog_width, dialog->height());
        dialog->notebook().setCurrentIndex(UpdateDialog::ANALYSIS_TAB);
        QApplication::processEvents();
        auto* view = qobject_cast<FileAnalysisTable*>(dialog->table_of(UpdateDialog::ANALYSIS_TAB));
        ASSERT_NE(view, nullptr) << c.name;
        test_support::save_screenshot(
            *dialog, QString("update_analysis_") + (c.long_names ? "long_" : "") + QString::number(c.dialog_width));

        // What each column's texts need: as much as a label of the dialog's other tables showing
        // the text, and the grid lines beside it.
        const auto need = [](const QString& text) {
            QLabel label(text);
            set_widget_style(label, Style::InTable::VALUE_LABEL);
            label.ensurePolished();
            return label.sizeHint().width() + 2;
        };
        std::array<int, FileAnalysisTable::COLUMN_COUNT> needed{};
        int size_heading = 0;
        for (int row = 0; row < view->model()->rowCount(); ++row) {
            for (int column = 0; column < FileAnalysisTable::COLUMN_COUNT; ++column) {
                const QString text = view->model()->index(row, column).data().toString();
                if (view->columnSpan(row, column) > 1) {
                    size_heading = need(text);
                } else {
                    needed[column] = std::max(needed[column], need(text));
                }
            }
        }
        const QModelIndexList renames = view->model()->match(view->model()->index(1, FileAnalysisTable::ACTION),
                                                             Qt::DisplayRole, "Rename to ", 1, Qt::MatchStartsWith);
        ASSERT_EQ(renames.size(), 1) << c.name;
        int total = 0;
        for (int column = 0; column < FileAnalysisTable::COLUMN_COUNT; ++column) {
            EXPECT_GE(view->columnWidth(column), needed[column]) << c.name << " column " << column;
            total += view->columnWidth(column);
        }
        EXPECT_GE(view->columnWidth(FileAnalysisTable::SIZE_NUMBER) + view->columnWidth(FileAnalysisTable::SIZE_UNIT),
                  size_heading);
        EXPECT_EQ(view->horizontalScrollBar()->maximum() > 0, c.scrolls_across) << c.name;
        if (!c.scrolls_across) {
            // The view's width is used up; only the File and Action columns grew past their texts.
            EXPECT_EQ(total, view->viewport()->width()) << c.name;
            for (const int column :
                 {FileAnalysisTable::TYPE, FileAnalysisTable::STATUS, FileAnalysisTable::SIZE_NUMBER})
                EXPECT_EQ(view->columnWidth(column), needed[column]) << c.name << " column " << column;
            const int file_extra = view->columnWidth(FileAnalysisTable::FILE) - needed[FileAnalysisTable::FILE];
            const int action_extra = view->columnWidth(FileAnalysisTable::ACTION) - needed[FileAnalysisTable::ACTION];
            EXPECT_GT(file_extra, 0) << c.name;
            EXPECT_LE(std::abs(file_extra - action_extra), 1) << c.name;
        }
        // Rows as tall as the Backup table's, and below the last row the canvas beneath the
        // table, as in the dialog's other tables.
        const QList<QLabel*> backup_labels = frame_of(UpdateDialog::BACKUP_TAB)->findChildren<QLabel*>();
        ASSERT_FALSE(backup_labels.isEmpty());
        EXPECT_EQ(view->rowHeight(1), backup_labels.front()->sizeHint().height() + 2) << c.name;
        dialog->notebook().setCurrentIndex(UpdateDialog::BACKUP_TAB);
        QApplication::processEvents();
        EXPECT_EQ(backup_labels.front()->height(), backup_labels.front()->sizeHint().height()) << c.name;
        dialog->notebook().setCurrentIndex(UpdateDialog::ANALYSIS_TAB);
        QApplication::processEvents();
        const QImage image = view->viewport()->grab().toImage();
        EXPECT_EQ(image.pixelColor(3, image.height() - 2), to_qcolor(BaseColour::PANEL_BACK)) << c.name;
        dialog->close();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        cache = RemoteUpdateDataCache();
    }
}

TEST(FileAnalysisTableTest, TenThousandFilesAreOneViewThatLooksLikeTheOtherTables) {
    configure_theme_styles(*qApp);
    std::vector<FileAnalysisRow> rows;
    for (int file = 0; file < 10'000; ++file) {
        rows.push_back({"Core", "lib/file-" + std::to_string(file) + ".so", "New", "Acquire", "1.00", "KB"});
    }
    FileAnalysisTable view(std::move(rows));
    view.resize(600, 400);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    EXPECT_TRUE(view.findChildren<QLabel*>().isEmpty());
    ASSERT_EQ(view.model()->rowCount(), 10'001);

    // Grid lines in the table frame's colour around heading and value cells.
    const QImage top = view.viewport()->grab().toImage();
    EXPECT_EQ(top.pixelColor(0, 0), to_qcolor(BaseColour::WINDOW_BACK));
    EXPECT_EQ(top.pixelColor(3, 3), to_qcolor(BaseColour::HEADING_BACK));
    EXPECT_EQ(top.pixelColor(3, view.row_height() + 3), to_qcolor(BaseColour::VALUE_BACK));
    EXPECT_EQ(top.pixelColor(view.columnWidth(0), view.row_height() + 3), to_qcolor(BaseColour::WINDOW_BACK));

    view.scrollToBottom();
    QApplication::processEvents();
    const QModelIndex last = view.indexAt(QPoint(2, view.viewport()->height() - 2));
    EXPECT_EQ(last.row(), 10'000);
    EXPECT_EQ(last.sibling(last.row(), FileAnalysisTable::FILE).data().toString(), "lib/file-9999.so");
}

TEST_F(UpdateDialogTest, TextsFromTheDocumentsShowAsPlainText) {
    site.publish({{"main", {StandardReleases::MAIN_1_0_0, StandardReleases::MAIN_1_2_0, StandardReleases::MAIN_1_3_0}},
                  {"<b>x</b>", {StandardReleases::LITE_0_9_0}}});
    open_and_check();
    EXPECT_EQ(table(UpdateDialog::VARIANTS_TAB), (Table{{"", "Variant Name", "Summary", "Status"},
                                                        {"", "main", "The main line", "Current"},
                                                        {"[Switch]", "<b>x</b>", "The <b>x</b> line", ""}}));
    for (const UpdateDialog::Tab tab :
         {UpdateDialog::UPDATE_TAB, UpdateDialog::BACKUP_TAB, UpdateDialog::VARIANTS_TAB}) {
        for (const QLabel* label : dialog->table_of(tab)->findChildren<QLabel*>())
            EXPECT_EQ(label->textFormat(), Qt::PlainText) << tab << " " << label->text().toStdString();
    }
    EXPECT_EQ(dialog->status_label().textFormat(), Qt::PlainText);
    // Drawn with its tags: as wide as the literal text, not as the bold word alone.
    for (const QLabel* label : dialog->table_of(UpdateDialog::VARIANTS_TAB)->findChildren<QLabel*>()) {
        if (label->text() != "<b>x</b>") continue;
        EXPECT_GE(label->sizeHint().width(), label->fontMetrics().horizontalAdvance("<b>x</b>"));
    }
    dialog->notebook().setCurrentIndex(UpdateDialog::VARIANTS_TAB);
    QApplication::processEvents();
    test_support::save_screenshot(*dialog, "update_variants_plain_text");
}

// Turns the wheel once with the pointer over the middle of `target`, as the platform delivers it:
// to the widget under the pointer, then up its parents until one takes it.
void turn_wheel_over(QWidget& window, const QWidget& target, int delta) {
    const QPoint global = target.mapToGlobal(target.rect().center());
    QWidget* under_pointer = window.childAt(window.mapFromGlobal(global));
    ASSERT_NE(under_pointer, nullptr);
    for (QWidget* receiver = under_pointer; receiver != nullptr; receiver = receiver->parentWidget()) {
        QWheelEvent event(receiver->mapFromGlobal(QPointF(global)), QPointF(global), QPoint(), QPoint(0, delta),
                          Qt::NoButton, {}, Qt::NoScrollPhase, false);
        QApplication::sendEvent(receiver, &event);
        if (event.isAccepted()) return;
    }
}

TEST_F(UpdateDialogTest, TheWheelScrollsATableOverItsChangeLogsAndButtons) {
    std::vector<Release> releases{StandardReleases::MAIN_1_2_0, StandardReleases::MAIN_1_3_0};
    for (int patch = 1; patch <= 12; ++patch) {
        Release release = StandardReleases::MAIN_1_0_0;
        release.version = "1.0." + std::to_string(patch);
        releases.push_back(release);
    }
    std::vector<std::pair<std::string, std::vector<Release>>> variants{{"main", releases}};
    for (int number = 1; number <= 12; ++number) {
        variants.emplace_back("extra" + std::to_string(number), std::vector<Release>{StandardReleases::LITE_0_9_0});
    }
    site.publish(variants, {{"1.3.0", CHANGE_LOG_1_3_0}});
    open_and_check();

    struct WheelCase {
        UpdateDialog::Tab tab;
        // The cell of a change log or a Switch button under the pointer.
        int row;
        int column;
    };
    for (const WheelCase& c : {WheelCase{UpdateDialog::UPDATE_TAB, 1, 2}, WheelCase{UpdateDialog::VARIANTS_TAB, 2, 0}}) {
        dialog->notebook().setCurrentIndex(c.tab);
        QApplication::processEvents();
        ScrollableFrame& frame = *frame_of(c.tab);
        ASSERT_GT(frame.scroll_bar().maximum(), 0) << c.tab;
        auto* grid = static_cast<QGridLayout*>(frame.content_frame().layout());
        const QWidget* cell = grid->itemAtPosition(c.row, c.column)->widget();
        const QWidget* change_log = cell->findChild<StyledText*>();
        const QWidget* button = cell->findChild<QPushButton*>();
        turn_wheel_over(*dialog, change_log != nullptr ? *change_log : *button, -120);
        EXPECT_GT(frame.scroll_bar().value(), 0) << c.tab;
    }
}

TEST_F(UpdateDialogTest, SwitchPlansForAnotherVariantAndBack) {
    publish_upgrade();
    open_and_check();

    press_switch("lite");
    EXPECT_EQ(dialog->requested_variant_name(), "lite");
    EXPECT_EQ(dialog->status_label().text(), "Switch variant: lite / 0.9.0");
    EXPECT_EQ(status_style(), Style::OnDialog::StatusLabel::READY.data());
    EXPECT_EQ(table(UpdateDialog::VARIANTS_TAB), (Table{{"", "Variant Name", "Summary", "Status"},
                                                        {"[Switch]", "main", "The main line", "Current"},
                                                        {"", "lite", "The lite line", "Selected"}}));
    EXPECT_EQ(table(UpdateDialog::UPDATE_TAB), (Table{{"Version", "Date", "Changes"},
                                                      {"0.9.0", "2023-12-01", "Release 0.9.0"}}));

    press_switch("main");
    EXPECT_EQ(dialog->status_label().text(), "Upgrade available to: main / 1.3.0");
    EXPECT_EQ(table(UpdateDialog::VARIANTS_TAB), (Table{{"", "Variant Name", "Summary", "Status"},
                                                        {"", "main", "The main line", "Current"},
                                                        {"[Switch]", "lite", "The lite line", ""}}));
    // Every check reuses the documents fetched by the first; the log keeps all three checks.
    EXPECT_EQ(log().count("Reusing cached update directory"), 2);
    EXPECT_EQ(log().count("Fetching update directory"), 1);
}

TEST_F(UpdateDialogTest, APreparedUpdateLeavesTheRestartAndClosesTheApplication) {
    publish_upgrade();
    open_and_check();
    QTest::mouseClick(&update_button(), Qt::LeftButton);

    EXPECT_EQ(close_application_calls, 1);
    EXPECT_FALSE(dialog_visible_at_close);
    const auto* action = dynamic_cast<const RestartToPerformUpdateAction*>(shutdown_action_cell->get().get());
    ASSERT_NE(action, nullptr);
    const std::filesystem::path temp_directory = action->values().temp_application_filepath.parent_path();
    EXPECT_EQ(temp_directory.parent_path(), temp_parent.path());
    EXPECT_EQ(action->values().temp_application_filepath.filename(), "tvxu-torvix-update-torvix");
    EXPECT_EQ(action->values().update_sequence_filepath, temp_directory / "tvxu-update_sequence.json");
    EXPECT_EQ(temp_parent.read(action->values().temp_application_filepath), "exe-1.2");
    EXPECT_TRUE(std::filesystem::exists(action->values().update_sequence_filepath));
    EXPECT_TRUE(std::filesystem::is_directory(site.app / "update-backup"));
    EXPECT_FALSE(std::filesystem::is_empty(site.app / "update-backup"));
    // The installation itself is untouched.
    EXPECT_EQ(site.app.read("torvix"), "exe-1.2");
    wait_until_deleted();
}

enum class PrepareFault { MISSING_ASSET, NO_TEMP_DIRECTORY };

struct PrepareFailureCase {
    const char* name;
    PrepareFault fault;
    std::string message_start;
};

class UpdateDialogPrepareFailureTest : public UpdateDialogTest,
                                       public ::testing::WithParamInterface<PrepareFailureCase> {};

TEST_P(UpdateDialogPrepareFailureTest, KeepsTheDialogOpenForAnotherTry) {
    publish_upgrade();
    if (GetParam().fault == PrepareFault::MISSING_ASSET) {
        std::filesystem::remove(site.server / ("assets/" + updater_test::sha3_224_hex("exe-1.3")));
    } else {
        std::filesystem::remove_all(temp_parent.path());
    }
    open_and_check();
    dialog->notebook().setCurrentIndex(UpdateDialog::BACKUP_TAB);
    QTest::mouseClick(&update_button(), Qt::LeftButton);

    EXPECT_EQ(close_application_calls, 0);
    EXPECT_FALSE(shutdown_action_cell->get());
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->notebook().currentIndex(), UpdateDialog::LOG_TAB);
    EXPECT_TRUE(log().contains(QString::fromStdString("\n\nError: Failed to prepare update: " + GetParam().message_start)))
        << log().toStdString();
    EXPECT_EQ(dialog->status_label().text(), "Failed to prepare update");
    EXPECT_EQ(status_style(), Style::OnDialog::StatusLabel::ERROR.data());
    EXPECT_TRUE(update_button_shown());
    EXPECT_TRUE(update_button().isEnabled());
    EXPECT_FALSE(dialog->busy_bar().isVisible());
    EXPECT_EQ(site.app.read("torvix"), "exe-1.2");
}

INSTANTIATE_TEST_SUITE_P(Faults, UpdateDialogPrepareFailureTest,
                         ::testing::Values(PrepareFailureCase{"MissingAsset", PrepareFault::MISSING_ASSET, ""},
                                           PrepareFailureCase{"NoTempDirectory", PrepareFault::NO_TEMP_DIRECTORY,
                                                              "Cannot create temp directory: "}),
                         [](const ::testing::TestParamInfo<PrepareFailureCase>& info) {
                             return std::string(info.param.name);
                         });

struct PlatformAnswerCase {
    const char* name;
    const char* button;
    bool prepares;
};

class UpdateDialogPlatformWarningTest : public UpdateDialogTest,
                                        public ::testing::WithParamInterface<PlatformAnswerCase> {};

TEST_P(UpdateDialogPlatformWarningTest, AsksBeforePreparingAVariantThatCannotBeStartedHere) {
    publish_upgrade();
    open_and_check();
    press_switch("lite");
    const QString log_before = log();
    QString title;
    QString headline;
    QString detail;
    int height = 0;
    on_active_modal([&, button = QString::fromLatin1(GetParam().button)](QWidget& prompt) {
        title = prompt.windowTitle();
        headline = prompt.findChild<QLabel*>("prompt_headline")->text();
        detail = prompt.findChild<QLabel*>("prompt_detail")->text();
        height = prompt.height();
        press(prompt, button);
    });
    QTest::mouseClick(&update_button(), Qt::LeftButton);

    EXPECT_EQ(title, "Update Warning");
    EXPECT_EQ(headline, "Unsupported target platform");
    EXPECT_TRUE(detail.startsWith("There is no main executable for the current operating system"));
    EXPECT_TRUE(detail.endsWith("different operating system.\n\nAre you sure you want to continue?"));
    EXPECT_EQ(height, 260);
    EXPECT_EQ(close_application_calls, GetParam().prepares ? 1 : 0);
    EXPECT_EQ(static_cast<bool>(shutdown_action_cell->get()), GetParam().prepares);
    if (!GetParam().prepares) {
        ASSERT_TRUE(dialog);
        EXPECT_EQ(log(), log_before);
        EXPECT_EQ(dialog->notebook().currentIndex(), UpdateDialog::UPDATE_TAB);
        EXPECT_EQ(dialog->status_label().text(), "Switch variant: lite / 0.9.0");
        EXPECT_TRUE(update_button_shown());
    }
}

INSTANTIATE_TEST_SUITE_P(Answers, UpdateDialogPlatformWarningTest,
                         ::testing::Values(PlatformAnswerCase{"Declined", "No", false},
                                           PlatformAnswerCase{"Accepted", "Yes", true}),
                         [](const ::testing::TestParamInfo<PlatformAnswerCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(UpdateDialogTest, CancelWhileCheckingClosesOnceTheCheckHasEnded) {
    publish_upgrade();
    std::promise<void> gate;
    open(&site.local_manifest(), gate.get_future().share());
    bool busy_bar_shown = false;
    bool open_after_cancel = false;
    QString working_status;
    QString cancelled_status;
    // The check serves events while it waits for its worker: the user's keys and clicks arrive
    // from inside it.
    QTimer user;
    user.setInterval(10);
    QObject::connect(&user, &QTimer::timeout, [&] {
        if (!dialog || !dialog->is_working()) return;
        user.stop();
        busy_bar_shown = dialog->busy_bar().isVisible();
        working_status = dialog->status_label().text();
        QTest::mouseClick(&cancel_button(), Qt::LeftButton);
        QTest::keyClick(dialog.data(), Qt::Key_Escape);
        open_after_cancel = dialog && dialog->isVisible();
        if (dialog) cancelled_status = dialog->status_label().text();
        gate.set_value();
    });
    user.start();
    wait_until_deleted();

    EXPECT_TRUE(busy_bar_shown);
    EXPECT_EQ(working_status, "Checking for updates...");
    EXPECT_TRUE(open_after_cancel);
    EXPECT_EQ(cancelled_status, "Closing once the current step has ended...");
    EXPECT_EQ(close_application_calls, 0);
}

TEST_F(UpdateDialogTest, CancelClosesTheDialogAndLeavesNoRestart) {
    publish_upgrade();
    open_and_check();
    QTest::mouseClick(&cancel_button(), Qt::LeftButton);
    wait_until_deleted();
    EXPECT_EQ(close_application_calls, 0);
    EXPECT_FALSE(shutdown_action_cell->get());
}

}  // namespace
}  // namespace torvix

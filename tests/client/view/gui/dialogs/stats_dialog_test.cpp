#include "client/view/gui/dialogs/stats_dialog.hpp"

#include <gtest/gtest.h>

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QTest>

#include "client/view/gui/widgets/styled_frame.hpp"
#include "stats_test_fixture.hpp"

namespace torvix {
namespace {

void flush_deleted_widgets() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

class StatsDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        main_window.setGeometry(100, 100, 1024, 600);
        main_window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&main_window));
    }

    void TearDown() override {
        if (dialog != nullptr) dialog->close();
        flush_deleted_widgets();
    }

    StatsDialog& open_dialog(const DatabaseStats& stats) {
        dialog = StatsDialog::open(&main_window, stats);
        EXPECT_NE(dialog, nullptr);
        return *dialog;
    }

    // Every table in the dialog, after dropped ones are gone.
    [[nodiscard]] std::vector<StyledFrame*> tables() const {
        flush_deleted_widgets();
        const QList<StyledFrame*> found = dialog->findChildren<StyledFrame*>("stats_table");
        return {found.begin(), found.end()};
    }

    // The current table's cells as texts, row by row.
    [[nodiscard]] std::vector<std::vector<std::string>> cell_texts() const {
        const std::vector<StyledFrame*> found = tables();
        EXPECT_EQ(found.size(), 1u);
        const auto* grid = static_cast<const QGridLayout*>(found.front()->layout());
        std::vector<std::vector<std::string>> rows;
        for (int row = 0; row < grid->rowCount(); ++row) {
            std::vector<std::string> cells;
            for (int column = 0; column < grid->columnCount(); ++column) {
                if (QLayoutItem* item = grid->itemAtPosition(row, column))
                    cells.push_back(static_cast<QLabel*>(item->widget())->text().toStdString());
            }
            rows.push_back(cells);
        }
        return rows;
    }

    QWidget main_window;
    QPointer<StatsDialog> dialog;
};

TEST_F(StatsDialogTest, OpensOnTheGeneralTabWithEightTabsAndOkayFocused) {
    const std::vector<Tease> teases = stats_test::small_catalogue();
    const DatabaseStats stats(teases);
    StatsDialog& opened = open_dialog(stats);
    EXPECT_EQ(opened.windowTitle(), "Statistics");
    std::vector<std::string> titles;
    for (int index = 0; index < opened.notebook().count(); ++index)
        titles.push_back(opened.notebook().tabText(index).toStdString());
    EXPECT_EQ(titles, (std::vector<std::string>{"General", "Tags", "Authors", "Awards", "Tease Content",
                                                "Author Content", "Images", "Audio"}));
    EXPECT_EQ(opened.notebook().currentIndex(), 0);
    QPushButton* okay = opened.buttons_in_column(0).front();
    EXPECT_EQ(okay->text(), "Okay");
    EXPECT_TRUE(okay->hasFocus());
    const auto rows = cell_texts();
    ASSERT_EQ(rows.size(), 10u);
    EXPECT_EQ(rows.front(), (std::vector<std::string>{"Total Teases", "6"}));
    EXPECT_EQ(rows.back(), (std::vector<std::string>{"Total Content Words", "2,240"}));

    QTest::mouseClick(okay, Qt::LeftButton);
    flush_deleted_widgets();
    EXPECT_EQ(dialog, nullptr);
}

TEST_F(StatsDialogTest, OnlyTheCurrentTabHasATableAndSwitchingBackBuildsItAgain) {
    const std::vector<Tease> teases = stats_test::small_catalogue();
    const DatabaseStats stats(teases);
    StatsDialog& opened = open_dialog(stats);
    struct Step {
        int tab;
        std::vector<std::string> first_row;
    };
    for (const Step& step : {Step{3, {"#", "Wins", "Nominations", "Author"}}, Step{1, {"#", "Occurrences", "Tag"}},
                             Step{0, {"Total Teases", "6"}}, Step{7, {"#", "Unique", "Tease", "Author"}}}) {
        opened.notebook().setCurrentIndex(step.tab);
        const std::vector<StyledFrame*> found = tables();
        ASSERT_EQ(found.size(), 1u) << step.tab;
        EXPECT_TRUE(opened.notebook().widget(step.tab)->isAncestorOf(found.front())) << step.tab;
        EXPECT_EQ(cell_texts().front(), step.first_row) << step.tab;
        EXPECT_EQ(opened.current_table()->parentWidget(), opened.notebook().widget(step.tab));
    }
}

TEST_F(StatsDialogTest, RankedTableAlignsNumbersRightAndWrapsTitles) {
    const std::vector<Tease> teases = stats_test::small_catalogue();
    const DatabaseStats stats(teases);
    open_dialog(stats).notebook().setCurrentIndex(4);
    const auto rows = cell_texts();
    ASSERT_EQ(rows.size(), 7u);
    EXPECT_EQ(rows[1], (std::vector<std::string>{"1", "12,345", "Third", "Ann"}));
    EXPECT_EQ(rows[2], (std::vector<std::string>{"2", "700", "Fourth", ""}));
    const auto* grid = static_cast<const QGridLayout*>(tables().front()->layout());
    const auto* words = static_cast<QLabel*>(grid->itemAtPosition(1, 1)->widget());
    const auto* title = static_cast<QLabel*>(grid->itemAtPosition(1, 2)->widget());
    EXPECT_TRUE(words->alignment().testFlag(Qt::AlignRight));
    EXPECT_TRUE(title->alignment().testFlag(Qt::AlignLeft));
    EXPECT_TRUE(title->wordWrap());
    EXPECT_EQ(grid->columnStretch(2), 1);
}

TEST_F(StatsDialogTest, EmptyCatalogueShowsZerosNoneAndBareHeadings) {
    const DatabaseStats stats({});
    StatsDialog& opened = open_dialog(stats);
    const auto general = cell_texts();
    EXPECT_EQ(general[3], (std::vector<std::string>{"Newest Tease", "None"}));
    EXPECT_EQ(general[9], (std::vector<std::string>{"Total Content Words", "0"}));
    for (int tab = 1; tab < opened.notebook().count(); ++tab) {
        opened.notebook().setCurrentIndex(tab);
        EXPECT_EQ(cell_texts().size(), 1u) << tab;
    }
}

}  // namespace
}  // namespace torvix

// The panel on a generated catalogue, or on the one in TORVIX_SAMPLE_DIR when set; with
// TORVIX_SCREENSHOT_DIR it also writes what the panel shows as PNG files.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <algorithm>
#include <filesystem>

#include "client/database/tease_database_loader.hpp"
#include "client/query/infix_query_parser.hpp"
#include "client/query/postfix_query_executor.hpp"
#include "client/query/query_test_variables.hpp"
#include "client/view/gui/panels/page_text_panel.hpp"
#include "client/view/gui/panels/text_matches_panel.hpp"
#include "client/view/gui/theme.hpp"
#include "client/view/gui/widgets/scrollable_canvas.hpp"
#include "client/view/gui/widgets/styled_canvas.hpp"
#include "common/parser/arg_token_stream.hpp"
#include "common/output/print/capturing_printer.hpp"
#include "support/recording_progress_display.hpp"
#include "tools/mkcatalogue/catalogue_generator.hpp"

namespace torvix {
namespace {

// The query goes through the stages in turn: it is split into tokens, put into postfix order and
// run over the teases. The variables are declared before the stream that is given them, so they
// outlive it.
std::vector<TeaseMatch> run_query(std::span<const Tease> teases, const std::string& query) {
    const query_test::QueryTestVariables variables;
    ArgTokenStream stream(query, variables);
    // Has to come before the conversion, which reads the tokens from this stream.
    stream.set_keep_delimiters("()");
    const PostfixQuery postfix = InfixQueryParser().convert_to_postfix(stream);
    return PostfixQueryExecutor().execute(teases, postfix.query_chain, 1'000'000).list_of_tease_matches;
}

// Pages start at 4, lie 8 apart and leave 4 below the last: a page that ends at 100 puts the next
// one at 108. The ASSERT protects the accesses to the first and last page, but it leaves only this
// helper, so the calling test runs on after a failure.
void expect_stacked(const TextMatchesPanel& panel, const char* name) {
    const auto& pages = panel.page_panels();
    ASSERT_FALSE(pages.empty()) << name;
    EXPECT_EQ(pages[0]->top(), 4) << name;
    for (std::size_t i = 1; i < pages.size(); ++i) EXPECT_EQ(pages[i]->top(), pages[i - 1]->bottom() + 8) << name;
    EXPECT_EQ(panel.scrollable_canvas().content_height(), pages.back()->bottom() + 4) << name;
}

// A small catalogue of the generator's, removed with the object.
class GeneratedCatalogue {
public:
    // The process id in the name keeps test processes that run at the same time out of each
    // other's directories.
    GeneratedCatalogue()
        : directory_(std::filesystem::temp_directory_path() /
                     ("torvix-text-panel-" + std::to_string(QCoreApplication::applicationPid()))) {
        mkcatalogue::CatalogueOptions options;
        options.tease_count = 150;
        options.out_dir = directory_;
        // The generator's progress goes to this local printer and is dropped with it.
        CapturingPrinter progress;
        mkcatalogue::generate_catalogue(options, progress);
    }
    ~GeneratedCatalogue() {
        std::error_code ignored;
        // The overload with an error code is used because an exception that left the destructor
        // would end the whole test run. A directory that cannot be removed is left behind without
        // a failure.
        std::filesystem::remove_all(directory_, ignored);
    }
    // A copy would name the same directory, and whichever object went first would delete it under
    // the other. Declaring these also keeps the class from being moved.
    GeneratedCatalogue(const GeneratedCatalogue&) = delete;
    GeneratedCatalogue& operator=(const GeneratedCatalogue&) = delete;

    [[nodiscard]] const std::filesystem::path& directory() const { return directory_; }

private:
    std::filesystem::path directory_;
};

TEST(TextMatchesPanelOnACatalogue, ShowsATextMatchAbbreviatedAndWhole) {
    // Filled only when no sample directory is given. Being declared first, it is destroyed last,
    // so the directory stays until the panel and the teases are gone.
    std::optional<GeneratedCatalogue> generated;
    QString sample = qEnvironmentVariable("TORVIX_SAMPLE_DIR");
    if (sample.isEmpty()) {
        generated.emplace();
        sample = QString::fromStdString(generated->directory().string());
    }
    configure_theme_styles(*qApp);
    testing::RecordingProgressDisplay display;
    const std::vector<Tease> teases =
        load_teases_from_database_file(std::filesystem::path(sample.toStdString()) / "torvix-teases.dat", display,
                                       PercentageSlice(0, 100, [](int) {}));
    ASSERT_FALSE(teases.empty());
    std::vector<TeaseMatch> matches = run_query(teases, "text contains \"the\"");
    ASSERT_FALSE(matches.empty());
    // The match with the most matching pages, as long as not every page matched.
    const auto page_match_count = [](const TeaseMatch& match) {
        return std::count_if(match.list_of_field_matches().begin(), match.list_of_field_matches().end(),
                             [](const FieldMatchPtr& field) { return field->kind() == FieldMatchKind::PAGE_LIST; });
    };
    std::size_t chosen = 0;
    // The comparison is strict, so of two matches with equal counts the earlier one stays chosen.
    for (std::size_t i = 0; i < matches.size(); ++i) {
        const auto count = page_match_count(matches[i]);
        if (count < static_cast<long>(matches[i].tease().list_of_pages().size()) &&
            count > page_match_count(matches[chosen])) {
            chosen = i;
        }
    }

    // The matches are moved into the list in their order, so the chosen index still points at the
    // same one. The list and the other values are declared before the panel and therefore outlive
    // it.
    ValueDatum<TeaseMatchList> list(make_tease_match_list(std::move(matches)));
    ValueDatum<std::optional<int>> selected(static_cast<int>(chosen));
    ValueDatum<bool> only_matching(true);
    ValueDatum<bool> abbreviate(true);
    ValueDatum<bool> page_refs(true);
    // The last argument is the page menu's callback. It is left empty here, and the test uses only
    // the left button.
    TextMatchesPanel panel(nullptr, list, selected, only_matching, abbreviate, page_refs, {});
    panel.resize(480, 900);
    panel.show();
    // The pictures and the click need a window that is really on the screen, so the test stops
    // here if none appears.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    const QString directory = qEnvironmentVariable("TORVIX_SCREENSHOT_DIR");
    struct Case {
        const char* name;
        bool only_matching;
        bool abbreviate;
        bool page_refs;
    };
    for (const Case c :
         {Case{"matching_abbreviated_refs", true, true, true}, Case{"all_pages_whole", false, false, false},
          Case{"all_pages_abbreviated", false, true, false}}) {
        only_matching.set(c.only_matching);
        abbreviate.set(c.abbreviate);
        page_refs.set(c.page_refs);
        // Changed options rebuild or resize pages, but the stacking waits for the event loop.
        // Without this turn the positions would be checked too early.
        QApplication::processEvents();
        expect_stacked(panel, c.name);
        if (!directory.isEmpty()) panel.grab().save(directory + "/text_matches_" + c.name + ".png");
    }
    // A click on the second page selects it.
    const PageTextPanel& second = *panel.page_panels().at(1);
    StyledCanvas& canvas = panel.scrollable_canvas().canvas();
    // Page positions count from the top of the content and the click from the top of the view.
    // With a page from 300 to 500 and the canvas scrolled by 100, the click goes to 300.
    QTest::mouseClick(&canvas, Qt::LeftButton, {},
                      QPoint(40, (second.top() + second.bottom()) / 2 - canvas.y_offset()));
    EXPECT_EQ(panel.selected_page_panel(), &second);
    QApplication::processEvents();
    if (!directory.isEmpty()) panel.grab().save(directory + "/text_matches_selected.png");

    // This last step is there for the picture of the banner; no expectation follows it.
    selected.set(std::nullopt);
    QApplication::processEvents();
    if (!directory.isEmpty()) panel.grab().save(directory + "/text_matches_banner.png");
}

}  // namespace
}  // namespace torvix

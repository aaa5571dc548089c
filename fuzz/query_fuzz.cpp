// The input as query text, read as the command-line tool reads it (variables expanded, parsed
// to a postfix chain) and run on a small catalogue in memory; the matches are then sorted and
// written by the plain and the HTML formatter. Every page match must lie inside its page.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "client/config/config_schema.hpp"
#include "client/config/html_config.hpp"
#include "client/output/html_formatter.hpp"
#include "client/output/plain_formatter.hpp"
#include "client/query/postfix_query_executor.hpp"
#include "client/util/tease_match_sorter.hpp"
#include "common/output/print/capturing_printer.hpp"
#include "common/util/torvix_error.hpp"
#include "common/util/utf8.hpp"
#include "common/variables/file_user_variables.hpp"
#include "support/fuzz_check.hpp"
#include "tools/cli/query_check.hpp"

namespace torvix::fuzz {
namespace {

// Spans count matches, so a limit well above what the catalogue holds never cuts a run short.
constexpr std::int64_t MAX_MATCH_COUNT = 100000;

std::chrono::year_month_day date(int year, unsigned month, unsigned day) {
    return std::chrono::year_month_day{std::chrono::year{year}, std::chrono::month{month}, std::chrono::day{day}};
}

TeaseFields fields(std::int64_t tease_id, std::shared_ptr<const Author> author, std::string title) {
    TeaseFields result;
    result.tease_id = tease_id;
    result.author = std::move(author);
    result.title = std::move(title);
    result.date = date(2020, 1, 1);
    return result;
}

// A few teases that between them have every kind of field value: authors known, unknown and
// gone, every type, tags with tease-of-the-month marks, deleted teases, pages with line breaks,
// non-ASCII text and runs that regular expressions backtrack over.
std::vector<Tease> make_catalogue() {
    const auto active = std::make_shared<const Author>(7, "Some Author", false);
    const auto gone = std::make_shared<const Author>(12, "Gone Ä Author", true);
    const auto unknown = std::make_shared<const Author>(0, "", false);
    std::vector<Tease> teases;

    TeaseFields dungeon = fields(101, active, "The Dungeon of Ünïcode");
    dungeon.summary = "A summary\nover two lines";
    dungeon.list_of_tags = {"totm", "dungeon", "long tag name"};
    dungeon.date = date(2012, 6, 30);
    dungeon.rating = 4.5;
    dungeon.thumbnail = "https://x/1.jpg";
    dungeon.list_of_pages = {{"start", "Welcome to the dungeon.\nThe door is locked."},
                             {"p2", "İstanbul ǅ ß ﬃ \xF0\x9F\x98\x80 end\n"},
                             {"p3", ""}};
    dungeon.count_of_images = 3;
    dungeon.count_of_unique_images = 2;
    dungeon.word_count = 14;
    teases.emplace_back(std::move(dungeon));

    TeaseFields audio = fields(5, gone, "audio tease");
    audio.tease_type = TeaseType::AUDIO;
    audio.list_of_tags = {"totm-nominee"};
    audio.date = date(2009, 12, 31);
    audio.rating = 0.0;
    audio.list_of_pages = {{"a", std::string(40, 'a') + " c"},
                           {"words", "one two three four five six seven eight nine ten eleven twelve!"}};
    audio.count_of_audio = 1;
    audio.count_of_unique_audio = 1;
    teases.emplace_back(std::move(audio));

    TeaseFields nyx = fields(77777, unknown, "");
    nyx.tease_type = TeaseType::NYX;
    nyx.date = date(2024, 2, 29);
    nyx.rating = 2.25;
    nyx.is_deleted = true;
    nyx.list_of_pages = {{"x", "x\n"}, {"multi", "line one\n\nline three\r\nline four"}};
    teases.emplace_back(std::move(nyx));

    TeaseFields eos = fields(9, active, "EOS: the end");
    eos.tease_type = TeaseType::EOS;
    eos.list_of_tags = {"TOTM", "eos"};
    eos.date = date(2023, 12, 31);
    eos.rating = 5.0;
    eos.list_of_pages = {{"only", "the end of the dungeon"}};
    teases.emplace_back(std::move(eos));
    return teases;
}

FileUserVariables make_variables() {
    // Never loaded or saved: only the store in memory is used.
    FileUserVariables variables("never-written-user-variables.json");
    variables.set("dungeon", "title contains dungeon");
    variables.set("good", "rating >= 4");
    variables.set("both", "($dungeon or $good)");
    return variables;
}

// The settings documents' defaults, as a fresh installation has them.
class DefaultConfig final : public IConfig {
public:
    DefaultConfig() : document_(CONFIG_SCHEMA.default_value()) {}
    OrderedJson& dictionary() override { return document_; }
    [[nodiscard]] const OrderedJson& dictionary() const override { return document_; }

private:
    OrderedJson document_;
};

void check_page_matches(const TeaseMatch& match) {
    const auto& pages = match.tease().list_of_pages();
    for (const FieldMatchPtr& field_match : match.list_of_field_matches()) {
        if (field_match->kind() != FieldMatchKind::PAGE_LIST) continue;
        const auto& page_match = static_cast<const FieldPageListMatch&>(*field_match);
        const int index = page_match.index_of_page();
        require(index >= 0 && static_cast<std::size_t>(index) < pages.size() &&
                    &pages[static_cast<std::size_t>(index)] == &page_match.page(),
                "a page match names a page of its tease");
        const auto length = static_cast<int>(code_point_count(page_match.page().text()));
        for (const Indices& span : page_match.list_of_indices()) {
            require(span.is_whole_match() ||
                        (span.start_index >= 0 && span.start_index <= span.end_index && span.end_index <= length),
                    "a page span lies inside its page");
        }
    }
}

void write_matches(std::span<const TeaseMatch> matches) {
    static const DefaultConfig config;
    CapturingPrinter printer;
    PlainFormatter plain(printer, 30, true);
    plain.print_list_of_teases(matches);
    plain.print_matching_text_of_list_of_teases(matches);
    HtmlFormatter html(HtmlConfig(config), printer, true, 30, true);
    html.print_list_of_teases(matches);
    html.print_matching_text_of_list_of_teases(matches);
    for (const TeaseMatch& match : matches) html.print_summary_of_tease(match);
}

}  // namespace
}  // namespace torvix::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace torvix;
    using namespace torvix::fuzz;
    static const std::vector<Tease> catalogue = make_catalogue();
    static const FileUserVariables variables = make_variables();
    const std::string query(reinterpret_cast<const char*>(data), size);

    const cli::QueryCheck check = cli::check_query(query, variables);
    if (!check.postfix_query) return 0;
    PostfixQueryResult result;
    try {
        result = PostfixQueryExecutor(nullptr, 1).execute(catalogue, check.postfix_query->query_chain, MAX_MATCH_COUNT);
    } catch (const TorvixError&) {
        // The query's own failure, reported to the user as such.
        return 0;
    }
    for (const TeaseMatch& match : result.list_of_tease_matches) check_page_matches(match);
    const TeaseMatchSorter sorter(default_sort_keys());
    write_matches(sorter.sort(result.list_of_tease_matches, {}));
    return 0;
}

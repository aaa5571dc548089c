/*
 * Supplies small fixed data for queries to run on, and checks what comes back. The teases,
 * variables and default settings are built in memory and depend on no input, so a failure can be
 * repeated from the input alone. Matches found in the teases can be tested for page spans that
 * make sense and then written through the four formatters, with the plain text returned for
 * comparison.
 */
#include "support/fuzz_catalogue.hpp"

#include <chrono>
#include <cstdint>
#include <initializer_list>
#include <memory>

#include "client/config/ansi_config.hpp"
#include "client/config/bbcode_config.hpp"
#include "client/config/config_schema.hpp"
#include "client/config/html_config.hpp"
#include "client/output/ansi_formatter.hpp"
#include "client/output/bbcode_formatter.hpp"
#include "client/output/html_formatter.hpp"
#include "client/output/plain_formatter.hpp"
#include "common/output/print/capturing_printer.hpp"
#include "common/util/utf8.hpp"
#include "support/fuzz_check.hpp"

namespace torvix::fuzz {
namespace {

std::chrono::year_month_day date(int year, unsigned month, unsigned day) {
    return std::chrono::year_month_day{std::chrono::year{year}, std::chrono::month{month}, std::chrono::day{day}};
}

// Each tease below replaces the date; setting one here means that a tease added without its own
// still has a valid one.
TeaseFields fields(std::int64_t tease_id, std::shared_ptr<const Author> author, std::string title) {
    TeaseFields result;
    result.tease_id = tease_id;
    result.author = std::move(author);
    result.title = std::move(title);
    result.date = date(2020, 1, 1);
    return result;
}

}  // namespace

// Neither the ids (101, 5, 77777, 9) nor the dates are in order, so a sort by either has to move
// something.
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
    // Case mapping changes the length of some of these: in full upper case ß becomes SS and ﬃ
    // becomes FFI. The four escaped bytes are one code point, so byte offsets and code point
    // offsets differ after them.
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
    // Forty equal letters with no b after them make a pattern such as (a+)+b try a great many
    // splits in a backtracking engine before it fails.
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
    // Refers to the two variables set before it, so using it takes a further expansion.
    variables.set("both", "($dungeon or $good)");
    return variables;
}

void check_page_matches(const TeaseMatch& match) {
    const auto& pages = match.tease().list_of_pages();
    for (const FieldMatchPtr& field_match : match.list_of_field_matches()) {
        // This test is what makes the static_cast below valid.
        if (field_match->kind() != FieldMatchKind::PAGE_LIST) continue;
        const auto& page_match = static_cast<const FieldPageListMatch&>(*field_match);
        const int index = page_match.index_of_page();
        // The bounds are tested first, so that a bad index is not used on the list. Addresses are
        // compared, not contents: an equal copy of the page fails.
        require(index >= 0 && static_cast<std::size_t>(index) < pages.size() &&
                    &pages[static_cast<std::size_t>(index)] == &page_match.page(),
                "a page match names a page of its tease");
        // Spans count code points, not bytes, and may end at the length itself: on the page "x\n",
        // of length 2, a span from 0 to 2 passes and one from 0 to 3 fails.
        const auto length = static_cast<int>(code_point_count(page_match.page().text()));
        for (const Indices& span : page_match.list_of_indices()) {
            require(span.is_whole_match() ||
                        (span.start_index >= 0 && span.start_index <= span.end_index && span.end_index <= length),
                    "a page span lies inside its page");
        }
    }
}

DefaultConfig::DefaultConfig() : document_(CONFIG_SCHEMA.default_value()) {}

std::string write_matches_in_every_format(std::span<const TeaseMatch> matches) {
    static const DefaultConfig config;
    CapturingPrinter printer;
    PlainFormatter plain(printer, 30, true);
    plain.print_list_of_teases(matches);
    plain.print_matching_text_of_list_of_teases(matches);
    // Copied out before the clearing of the printer, which the other formatters share.
    std::string plain_text = printer.text();
    printer.clear();
    AnsiFormatter ansi(AnsiConfig(config), printer, true, 30, true);
    BBCodeFormatter bbcode(BBCodeConfig(config), printer, true, 30, true);
    HtmlFormatter html(HtmlConfig(config), printer, true, 30, true);
    // What these three write is dropped on return; they are run only to exercise them.
    for (IFormatter* formatter : std::initializer_list<IFormatter*>{&ansi, &bbcode, &html}) {
        formatter->print_list_of_teases(matches);
        formatter->print_matching_text_of_list_of_teases(matches);
        for (const TeaseMatch& match : matches) formatter->print_summary_of_tease(match);
    }
    return plain_text;
}

}  // namespace torvix::fuzz

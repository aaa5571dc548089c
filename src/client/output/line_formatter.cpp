/*
 * Match data becomes lines of text, with markup and colour supplied by methods called on the
 * object itself. Widths are counted in code points of the plain text, before markup is added, so
 * that columns line up whatever the markup. The list methods share print_list, which prints a
 * summary and then the pages of each match. Page text and separators are built as strings first
 * and written by the print methods.
 */
#include "client/output/line_formatter.hpp"

#include "client/database/tease_property.hpp"
#include "client/output/ellipsis.hpp"
#include "client/query/match_indices.hpp"
#include "common/util/utf8.hpp"

namespace torvix {

std::string index_text(const TeaseMatch& tease_match, std::string_view when_absent) {
    return tease_match.index_of_match() ? std::to_string(*tease_match.index_of_match()) : std::string{when_absent};
}

// Each result is one character wide, a space included, so the mark fills a column of constant
// width.
std::string totm_mark(TotmStatus totm_status) {
    switch (totm_status) {
        case TotmStatus::NOMINEE:
            return "n";
        case TotmStatus::WINNER:
            return "w";
        default:
            return " ";
    }
}

// Counts code points, not bytes, so accented letters do not shift the column. "42" at width 5 gets
// three spaces; text already at or over the width is returned whole, and the comparison keeps the
// unsigned subtraction from wrapping.
std::string right_aligned(std::string_view text, std::size_t width) {
    const std::size_t length = code_point_count(text);
    std::string aligned(length < width ? width - length : 0, ' ');
    aligned += text;
    return aligned;
}

std::string LineFormatter::ellipsis() const {
    return std::string{ELLIPSIS};
}
std::string LineFormatter::deleted_mark() const {
    return "[DELETED] ";
}
std::string LineFormatter::gone_mark() const {
    return "[GONE] ";
}

// Positions of matches refer to the plain text, so it is passed unescaped together with this
// object, which supplies the markup.
std::string LineFormatter::highlighted_field(const TeaseMatch& tease_match, TeaseProperty tease_property) const {
    const std::string text =
        get_text_of_tease_property(get_value_of_tease_property(tease_property, tease_match.tease()));
    return highlight_text(text, get_list_of_metadata_indices(tease_property, tease_match.list_of_field_matches()),
                          *this, options_.use_highlighting);
}

std::string LineFormatter::highlighted_tags(const TeaseMatch& tease_match) const {
    std::string joined;
    const auto& list_of_tags = tease_match.tease().list_of_tags();
    for (std::size_t i = 0; i < list_of_tags.size(); ++i) {
        if (i > 0) joined += ", ";
        joined += highlight_text(list_of_tags[i],
                                 get_list_of_indexed_metadata_indices(TeaseProperty::LIST_OF_TAGS, static_cast<int>(i),
                                                                      tease_match.list_of_field_matches()),
                                 *this, options_.use_highlighting);
    }
    return joined;
}

// The fallback is returned as given, without highlighting or escaping.
std::string LineFormatter::highlighted_author_name(const TeaseMatch& tease_match, std::string_view fallback) const {
    if (tease_match.tease().author().name().empty()) return std::string{fallback};
    return highlighted_field(tease_match, TeaseProperty::AUTHOR_NAME);
}

// Takes the value twice: the plain form is measured and the marked form is written, because markup
// would inflate the count. With prefix "*", plain value "3.5" and width 6, two spaces come before
// the prefix.
std::string LineFormatter::padded(std::string_view prefix, std::string_view plain_value, std::string_view marked_value,
                                  std::size_t width) {
    const std::size_t used = code_point_count(prefix) + code_point_count(plain_value);
    std::string text(used < width ? width - used : 0, ' ');
    text += prefix;
    text += marked_value;
    return text;
}

std::string LineFormatter::page_separator(const TeasePage* page) const {
    const std::string line(SEPARATOR_WIDTH, '-');
    if (page == nullptr || !options_.show_page_refs) return fixed_width(line);

    // Markup is not counted: the reference keeps what fits after "-- Page: '" and its colour is
    // closed even when the reference is cut, so that no colour leaks into the next line.
    constexpr std::size_t LEAD_WIDTH = 10;  // "-- Page: '"
    // A reference of 5 code points leaves a tail of SEPARATOR_WIDTH - 15 characters, so lead,
    // reference and tail add up to the full width. A reference that uses all the room leaves an
    // empty tail, without the closing quote.
    const std::size_t ref_length = code_point_count(page->page_ref());
    const std::size_t kept_ref_length = std::min(ref_length, SEPARATOR_WIDTH - LEAD_WIDTH);
    const std::string_view kept_ref = code_point_slice(page->page_ref(), 0, kept_ref_length);
    std::string tail = "' " + line;
    tail.resize(SEPARATOR_WIDTH - LEAD_WIDTH - kept_ref_length);

    std::string text = "-- " + coloured(&ColourConfig::page_heading_colour, "Page") + ": '";
    // Escaping follows the cut, so the cut cannot split an escape sequence and the added
    // characters do not count towards the width.
    text += coloured(&ColourConfig::page_name_colour, escape(kept_ref));
    text += tail;
    return fixed_width(text);
}

std::string LineFormatter::page_text(const TeaseMatch& tease_match, const TeasePage& page, bool abbreviate) const {
    const auto list_of_indices = get_matching_indices_for_page(page, tease_match.list_of_field_matches());
    return highlight_and_abbreviate_text(page.text(), list_of_indices, *this, options_.use_highlighting,
                                         abbreviate ? options_.ellipsis_max_width : std::nullopt);
}

void LineFormatter::print_text_of_page(const TeaseMatch& tease_match, const TeasePage& page) {
    if (options_.show_page_refs) printer_.writeln(page_separator(&page));
    printer_.writeln(page_text(tease_match, page, true));
}

void LineFormatter::print_all_text_of_tease(const TeaseMatch& tease_match, bool include_header_and_footer) {
    const auto& list_of_pages = tease_match.tease().list_of_pages();
    if (list_of_pages.empty()) return;
    if (include_header_and_footer) printer_.writeln(coloured(&ColourConfig::matching_text_heading_colour, "Text"));
    for (const TeasePage& page : list_of_pages) {
        // Written even when references are hidden; page_separator then returns a plain line, which
        // still divides the pages.
        printer_.writeln(page_separator(&page));
        printer_.writeln(page_text(tease_match, page, false));
    }
    if (include_header_and_footer) printer_.writeln(page_separator(nullptr));
}

void LineFormatter::print_matching_text_of_tease(const TeaseMatch& tease_match, bool include_header_and_footer) {
    const auto& list_of_pages = tease_match.tease().list_of_pages();
    bool is_first_page = true;
    for (const TeasePage& page : list_of_pages) {
        if (get_matching_indices_for_page(page, tease_match.list_of_field_matches()).empty()) continue;
        // The heading waits for the first page with a match, so skipped pages do not trigger it.
        if (is_first_page && include_header_and_footer) {
            printer_.writeln(coloured(&ColourConfig::matching_text_heading_colour, "Matching text"));
        }
        is_first_page = false;
        printer_.writeln(page_separator(&page));
        printer_.writeln(page_text(tease_match, page, true));
    }
    if (include_header_and_footer && !list_of_pages.empty()) printer_.writeln(page_separator(nullptr));
}

// A blank line goes between matches only, not before the first or after the last.
void LineFormatter::print_list(std::span<const TeaseMatch> list_of_tease_matches, bool matching_text_only) {
    bool is_first = true;
    for (const TeaseMatch& tease_match : list_of_tease_matches) {
        if (!is_first) printer_.writeln();
        is_first = false;
        print_summary_of_tease(tease_match);
        if (matching_text_only) {
            print_matching_text_of_tease(tease_match, true);
        } else {
            print_all_text_of_tease(tease_match, true);
        }
    }
}

void LineFormatter::print_all_text_of_list_of_teases(std::span<const TeaseMatch> list_of_tease_matches) {
    print_list(list_of_tease_matches, false);
}

void LineFormatter::print_matching_text_of_list_of_teases(std::span<const TeaseMatch> list_of_tease_matches) {
    print_list(list_of_tease_matches, true);
}

}  // namespace torvix

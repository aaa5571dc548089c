/*
 * Lays out matches as lines of terminal text, either one line per match or a block of labelled
 * lines for a single one, and hands each finished line to the printer. The small overrides supply
 * the colour sequences and marks that both layouts are built from. Values are fetched per property
 * from the match, and where a column has to line up the plain value goes along with the
 * highlighted one.
 */
#include "client/output/ansi_formatter.hpp"

#include "client/database/tease_property.hpp"
#include "client/output/ellipsis.hpp"
#include "client/output/terminal_text.hpp"
#include "common/util/enum_names.hpp"
#include "common/util/tease_urls.hpp"

namespace torvix {

namespace {
constexpr char ESCAPE = '\x1B';
}  // namespace

std::string AnsiFormatter::escape(std::string_view text) const {
    // The escape character is one of the controls taken out.
    return strip_terminal_controls(text);
}

// The run is already escaped when it gets here; escaping it afterwards would take out the escape
// characters of the sequences added around it.
std::string AnsiFormatter::highlight(std::string_view escaped_run) const {
    return coloured(&ColourConfig::matching_text_colour, escaped_run);
}

std::string AnsiFormatter::ellipsis() const {
    return coloured(&ColourConfig::ellipsis_colour, ELLIPSIS);
}

// The setting goes between the bracket and the m unchanged, so it has to be a valid parameter
// list: 1;31 gives ESC[1;31m, bold red.
std::string AnsiFormatter::open_colour(ColourGetter colour) const {
    return std::string{ESCAPE} + "[" + (config_.*colour)() + "m";
}

// Parameter 0 resets every attribute, not just the colour, so a coloured run placed inside another
// would end the outer colour too.
std::string AnsiFormatter::close_colour() const {
    return std::string{ESCAPE} + "[0m";
}

// The brackets stay outside the colour, and the closing space is the gap before the title.
std::string AnsiFormatter::deleted_mark() const {
    return "[" + coloured(&ColourConfig::deleted_heading_colour, "DELETED") + "] ";
}

std::string AnsiFormatter::gone_mark() const {
    return "[" + coloured(&ColourConfig::author_gone_heading_colour, "GONE") + "] ";
}

void AnsiFormatter::print_list_of_teases(std::span<const TeaseMatch> list_of_tease_matches) {
    for (const TeaseMatch& tease_match : list_of_tease_matches) {
        const Tease& tease = tease_match.tease();
        std::string line = right_aligned(index_text(tease_match, "-"), 3);
        // The star joins the number before alignment and so stays next to it: 5 hits become two
        // spaces and *5 in a width of 4.
        line += ": " + right_aligned("*" + std::to_string(tease_match.get_match_count()), 4);
        // Colour sequences lengthen the string without taking up columns, so the plain id is
        // passed too, to pad by.
        line += "  " + padded("#", std::to_string(tease.tease_id()),
                              highlighted_field(tease_match, TeaseProperty::TEASE_ID), 6);
        line += "  " + highlighted_field(tease_match, TeaseProperty::TEASE_TYPE);
        line += "  " + padded("", float_text(tease.rating()), highlighted_field(tease_match, TeaseProperty::RATING), 3);
        line += "  " + totm_mark(tease.totm_status());
        line += "  " + highlighted_field(tease_match, TeaseProperty::DATE);
        line += "  " + deleted_mark_of(tease) + highlighted_field(tease_match, TeaseProperty::TITLE);
        line += " : " + gone_mark_of(tease) + "<" + highlighted_author_name(tease_match, "unknown author");
        line += ", @" + highlighted_field(tease_match, TeaseProperty::AUTHOR_ID) + ">";
        printer().writeln(line);
    }
}

// Left labels are 8 characters, values are fitted to 7 and 3 spaces follow, so the right-hand
// labels start after 18 characters as long as the values fit.
void AnsiFormatter::print_summary_of_tease(const TeaseMatch& tease_match) {
    const Tease& tease = tease_match.tease();
    const Author& author = tease.author();
    const auto heading = [this](ColourGetter colour, std::string_view label) { return coloured(colour, label); };
    IPrinter& out = printer();
    out.writeln(heading(&ColourConfig::index_heading_colour, "Index   ") +
                right_aligned(index_text(tease_match, "none"), 7) + "   " +
                heading(&ColourConfig::hits_heading_colour, "Hits   ") + std::to_string(tease_match.get_match_count()));
    out.writeln(
        heading(&ColourConfig::tease_heading_colour, "Tease   ") +
        padded("#", std::to_string(tease.tease_id()), highlighted_field(tease_match, TeaseProperty::TEASE_ID), 7) +
        "   " + heading(&ColourConfig::tease_heading_colour, "Title  ") + deleted_mark_of(tease) + "'" +
        highlighted_field(tease_match, TeaseProperty::TITLE) + "'");
    // Only a real name is put in quotes, which tells an author called unknown from one with no
    // name.
    const std::string name = author.name().empty()
                                 ? std::string{"unknown"}
                                 : "'" + highlighted_field(tease_match, TeaseProperty::AUTHOR_NAME) + "'";
    out.writeln(
        heading(&ColourConfig::author_heading_colour, "Author  ") +
        padded("@", std::to_string(author.author_id()), highlighted_field(tease_match, TeaseProperty::AUTHOR_ID), 7) +
        "   " + heading(&ColourConfig::author_heading_colour, "Name   ") + gone_mark_of(tease) + name);
    out.writeln(
        heading(&ColourConfig::type_heading_colour, "Type    ") +
        padded("", value_text_of(tease.tease_type()), highlighted_field(tease_match, TeaseProperty::TEASE_TYPE), 7) +
        "   " + heading(&ColourConfig::date_heading_colour, "Date   ") +
        highlighted_field(tease_match, TeaseProperty::DATE));
    out.writeln(heading(&ColourConfig::rating_heading_colour, "Rating  ") +
                padded("", float_text(tease.rating()), highlighted_field(tease_match, TeaseProperty::RATING), 7) +
                "   " + heading(&ColourConfig::tags_heading_colour, "Tags   ") + highlighted_tags(tease_match));
    out.writeln(heading(&ColourConfig::tease_heading_colour, "Tease   ") + get_url_of_tease(tease.tease_id()));
    // The tease's address is printed whatever its status, the author's only while the author is
    // active.
    if (author.status() == AuthorStatus::ACTIVE) {
        out.writeln(heading(&ColourConfig::author_heading_colour, "Author  ") + get_url_of_author(author.author_id()));
    }
    out.writeln(heading(&ColourConfig::summary_heading_colour, "Summary"));
    out.writeln(tease.summary().empty() ? std::string{"None"} : highlighted_field(tease_match, TeaseProperty::SUMMARY));
}

}  // namespace torvix

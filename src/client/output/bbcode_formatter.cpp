/*
 * Lays out matches as forum markup, one line per match or a labelled block for a single one, and
 * writes each line to the printer. Each line is split in two: the parts that must line up are
 * gathered into a fixed-width block, while free text such as titles, names and tags follows
 * outside it. Ids double as links, so the summary needs no separate address lines. Text from a
 * tease has to be escaped before any tags are put around it, since escaping would break the
 * formatter's own tags.
 */
#include "client/output/bbcode_formatter.hpp"

#include "client/database/tease_property.hpp"
#include "client/output/ellipsis.hpp"
#include "common/util/enum_names.hpp"
#include "common/util/tease_urls.hpp"

namespace torvix {

// Only the opening bracket needs breaking up, as a tag cannot start without one: [b] becomes
// [[i][/i]b]. The result can be longer than the reserved size, which is exact only for text
// without an opening bracket.
std::string BBCodeFormatter::escape(std::string_view text) const {
    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : text) {
        escaped += c;
        if (c == '[') escaped += "[i][/i]";
    }
    return escaped;
}

// Bold encloses the colour, so the tags close in the reverse of the order they were opened.
std::string BBCodeFormatter::highlight(std::string_view escaped_run) const {
    return "[b]" + coloured(&ColourConfig::matching_text_colour, escaped_run) + "[/b]";
}

std::string BBCodeFormatter::ellipsis() const {
    return coloured(&ColourConfig::ellipsis_colour, ELLIPSIS);
}

std::string BBCodeFormatter::open_colour(ColourGetter colour) const {
    return "[color=" + (config_.*colour)() + "]";
}

std::string BBCodeFormatter::close_colour() const {
    return "[/color]";
}

// The text goes in as it is, tags included, so anything taken from a tease must be escaped before
// it gets here.
std::string BBCodeFormatter::fixed_width(std::string_view text) const {
    return "[pre]" + std::string{text} + "[/pre]";
}

// The mark does not go through escape, so the empty italic tag after its bracket is written out by
// hand; readers see [DELETED] and a space.
std::string BBCodeFormatter::deleted_mark() const {
    return "[[i][/i]" + coloured(&ColourConfig::deleted_heading_colour, "[b]DELETED[/b]") + "] ";
}

std::string BBCodeFormatter::gone_mark() const {
    return "[[i][/i]" + coloured(&ColourConfig::author_gone_heading_colour, "[b]GONE[/b]") + "] ";
}

// Neither argument is escaped here: the text may hold highlighting tags that have to survive, and
// the addresses passed in are built from ids.
std::string BBCodeFormatter::link(std::string_view address, std::string_view text) {
    return "[url=" + std::string{address} + "]" + std::string{text} + "[/url]";
}

void BBCodeFormatter::print_list_of_teases(std::span<const TeaseMatch> list_of_tease_matches) {
    for (const TeaseMatch& tease_match : list_of_tease_matches) {
        const Tease& tease = tease_match.tease();
        const Author& author = tease.author();
        // Everything up to the date is collected first and wrapped in one go, so that the columns
        // of successive matches line up; the title and author vary freely in length and are added
        // after the block.
        std::string aligned = right_aligned(index_text(tease_match, "-"), 3);
        aligned += ": " + right_aligned("*" + std::to_string(tease_match.get_match_count()), 4);
        aligned += "  " + link(get_url_of_tease(tease.tease_id()),
                               padded("#", std::to_string(tease.tease_id()),
                                      highlighted_field(tease_match, TeaseProperty::TEASE_ID), 6));
        aligned += "  " + highlighted_field(tease_match, TeaseProperty::TEASE_TYPE);
        aligned += "  " + highlighted_field(tease_match, TeaseProperty::RATING);
        aligned += "  " + totm_mark(tease.totm_status());
        aligned += "  " + highlighted_field(tease_match, TeaseProperty::DATE) + "  ";
        // Built once for both cases below: it becomes the text of a link for an active author and
        // stands bare for any other.
        const std::string author_id = "@" + highlighted_field(tease_match, TeaseProperty::AUTHOR_ID);
        std::string line = fixed_width(aligned);
        line += deleted_mark_of(tease) + highlighted_field(tease_match, TeaseProperty::TITLE);
        line += " : " + gone_mark_of(tease) + "<" + highlighted_author_name(tease_match, "unknown author") + ", ";
        line += author.status() == AuthorStatus::ACTIVE ? link(get_url_of_author(author.author_id()), author_id)
                                                        : author_id;
        line += ">";
        printer().writeln(line);
    }
}

// In each two-part line the fixed-width block runs through the second label and ends just before
// that label's value, which keeps the labels aligned while the value can be of any length.
void BBCodeFormatter::print_summary_of_tease(const TeaseMatch& tease_match) {
    const Tease& tease = tease_match.tease();
    const Author& author = tease.author();
    IPrinter& out = printer();
    out.writeln(fixed_width(coloured(&ColourConfig::index_heading_colour, "Index   ") +
                            right_aligned(index_text(tease_match, "none"), 7) + "   " +
                            coloured(&ColourConfig::hits_heading_colour, "Hits   ") +
                            std::to_string(tease_match.get_match_count())));
    // Padding comes before linking, because the address and tags of the link would otherwise count
    // towards the width of 7.
    const std::string tease_id =
        padded("#", std::to_string(tease.tease_id()), highlighted_field(tease_match, TeaseProperty::TEASE_ID), 7);
    out.writeln(fixed_width(coloured(&ColourConfig::tease_heading_colour, "Tease   ") +
                            link(get_url_of_tease(tease.tease_id()), tease_id) + "   " +
                            coloured(&ColourConfig::tease_heading_colour, "Title  ")) +
                deleted_mark_of(tease) + "'" + highlighted_field(tease_match, TeaseProperty::TITLE) + "'");
    std::string author_id =
        padded("@", std::to_string(author.author_id()), highlighted_field(tease_match, TeaseProperty::AUTHOR_ID), 7);
    // The id is already padded at this point, so the line keeps its alignment with or without the
    // link.
    if (author.status() == AuthorStatus::ACTIVE) author_id = link(get_url_of_author(author.author_id()), author_id);
    const std::string name = author.name().empty()
                                 ? std::string{"unknown"}
                                 : "'" + highlighted_field(tease_match, TeaseProperty::AUTHOR_NAME) + "'";
    out.writeln(fixed_width(coloured(&ColourConfig::author_heading_colour, "Author  ") + author_id + "   " +
                            coloured(&ColourConfig::author_heading_colour, "Name   ")) +
                gone_mark_of(tease) + name);
    out.writeln(fixed_width(coloured(&ColourConfig::type_heading_colour, "Type    ") +
                            padded("", value_text_of(tease.tease_type()),
                                   highlighted_field(tease_match, TeaseProperty::TEASE_TYPE), 7) +
                            "   " + coloured(&ColourConfig::date_heading_colour, "Date   ")) +
                highlighted_field(tease_match, TeaseProperty::DATE));
    out.writeln(
        fixed_width(coloured(&ColourConfig::rating_heading_colour, "Rating  ") +
                    padded("", float_text(tease.rating()), highlighted_field(tease_match, TeaseProperty::RATING), 7) +
                    "   " + coloured(&ColourConfig::tags_heading_colour, "Tags   ")) +
        highlighted_tags(tease_match));
    out.writeln(fixed_width(coloured(&ColourConfig::summary_heading_colour, "Summary")));
    // The summary gets a line of its own outside any fixed-width block, with None standing in for
    // an empty one.
    out.writeln(tease.summary().empty() ? std::string{"None"} : highlighted_field(tease_match, TeaseProperty::SUMMARY));
}

}  // namespace torvix

/*
 * Writes teases as aligned columns: one line per tease for a list, and a labelled block of two
 * columns for a single tease. Both go through the printer held by LineFormatter and take titles,
 * names and tags as stored, so no match positions are looked up. The deleted and gone marks come
 * from the base class and stand directly before the title or name they qualify.
 */
#include "client/output/plain_formatter.hpp"

#include "client/database/tease_property.hpp"
#include "common/util/enum_names.hpp"
#include "common/util/tease_urls.hpp"

namespace torvix {

void PlainFormatter::print_list_of_teases(std::span<const TeaseMatch> list_of_tease_matches) {
    for (const TeaseMatch& tease_match : list_of_tease_matches) {
        const Tease& tease = tease_match.tease();
        const Author& author = tease.author();
        // The leading numbers are padded so that rows line up: index text 3, 2 matches and id 1234
        // start the row as "  3:   *2   #1234".
        std::string line = right_aligned(index_text(tease_match, "-"), 3);
        line += ": " + right_aligned("*" + std::to_string(tease_match.get_match_count()), 4);
        line += "  " + right_aligned("#" + std::to_string(tease.tease_id()), 6);
        line += "  " + std::string{value_text_of(tease.tease_type())};
        line += "  " + right_aligned(float_text(tease.rating()), 3);
        line += "  " + totm_mark(tease.totm_status());
        line += "  " + iso_date_text(tease.date());
        line += "  " + deleted_mark_of(tease) + tease.title();
        line += " : " + gone_mark_of(tease) + "<" + (author.name().empty() ? "unknown author" : author.name());
        line += ", @" + std::to_string(author.author_id()) + ">";
        printer().writeln(line);
    }
}

void PlainFormatter::print_summary_of_tease(const TeaseMatch& tease_match) {
    const Tease& tease = tease_match.tease();
    const Author& author = tease.author();
    // Labels on the left take 8 characters and values 7, so after 3 spaces the second label starts
    // at offset 18 while the value fits.
    const auto column = [](std::string_view value) { return right_aligned(value, 7); };
    IPrinter& out = printer();
    out.writeln("Index   " + column(index_text(tease_match, "none")) + "   Hits   " +
                std::to_string(tease_match.get_match_count()));
    out.writeln("Tease   " + column("#" + std::to_string(tease.tease_id())) + "   Title  " + deleted_mark_of(tease) +
                "'" + tease.title() + "'");
    // Quotes mark a real name, so an author called unknown still differs from the unquoted
    // fallback.
    out.writeln("Author  " + column("@" + std::to_string(author.author_id())) + "   Name   " + gone_mark_of(tease) +
                (author.name().empty() ? std::string{"unknown"} : "'" + author.name() + "'"));
    out.writeln("Type    " + column(value_text_of(tease.tease_type())) + "   Date   " + iso_date_text(tease.date()));
    std::string tags;
    for (std::size_t i = 0; i < tease.list_of_tags().size(); ++i) {
        if (i > 0) tags += ", ";
        tags += tease.list_of_tags()[i];
    }
    out.writeln("Rating  " + column(float_text(tease.rating())) + "   Tags   " + tags);
    out.writeln("Tease   " + get_url_of_tease(tease.tease_id()));
    // The author's address is written only for the status ACTIVE; any other status drops the line.
    if (author.status() == AuthorStatus::ACTIVE) out.writeln("Author  " + get_url_of_author(author.author_id()));
    out.writeln("Summary");
    out.writeln(tease.summary().empty() ? std::string{"None"} : tease.summary());
}

}  // namespace torvix

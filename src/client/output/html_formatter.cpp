/*
 * Match data is turned into HTML strings by small helpers and written to the printer by the print
 * methods. Text with possible matches goes through the highlighting functions with this object as
 * the markup, then html_paragraphs adds the div elements, and td wraps the result in a classed
 * cell. The list and the summaries link to each other through ids built from the tease id. Text
 * tables are opened and closed within a single call, and their page reference headings and cells
 * depend on the same flag.
 */
#include "client/output/html_formatter.hpp"

#include "client/database/tease_property.hpp"
#include "client/output/html_text.hpp"
#include "client/query/match_indices.hpp"
#include "common/util/tease_urls.hpp"

namespace torvix {

namespace {

// The address is escaped here but the content is inserted as it is, so callers must pass finished
// markup, such as an image or the result of field.
std::string link(std::string_view address, std::string_view content) {
    return "<a href=\"" + escape_html_attribute(address) + "\">" + std::string{content} + "</a>";
}

// Builds a div with two classes, the kind and the column. For example, td("hits", "3") gives <div
// class="td hits">3</div>. Content is not escaped.
std::string cell(std::string_view kind, std::string_view column, std::string_view content) {
    return "<div class=\"" + std::string{kind} + " " + std::string{column} + "\">" + std::string{content} + "</div>";
}

std::string td(std::string_view column, std::string_view content) {
    return cell("td", column, content);
}

constexpr std::string_view PAGE_REF_HEADING = R"(<div class="th pageRef">Page</div>)";

}  // namespace

std::string HtmlFormatter::escape(std::string_view text) const {
    return escape_html(text);
}

std::string HtmlFormatter::highlight(std::string_view escaped_run) const {
    return "<span class=\"matchingText\">" + std::string{escaped_run} + "</span>";
}

std::string HtmlFormatter::ellipsis() const {
    return R"(<span class="ellipsis">&hellip;</span>)";
}

// Match positions refer to the plain text, so highlighting has to come before anything that
// changes its length. Paragraph tags are added last because html_paragraphs does no escaping and
// its own tags must stay markup.
std::string HtmlFormatter::field(const TeaseMatch& tease_match, TeaseProperty tease_property) const {
    const std::string text =
        get_text_of_tease_property(get_value_of_tease_property(tease_property, tease_match.tease()));
    return html_paragraphs(
        highlight_text(text, get_list_of_metadata_indices(tease_property, tease_match.list_of_field_matches()), *this,
                       use_highlighting_));
}

// Each tag is highlighted on its own, with the indices recorded for its position in the list, so
// the ", " between tags is never part of a highlight. The paragraphs are made from the joined
// text: tags without line feeds share one div, and an empty list gives one empty div.
std::string HtmlFormatter::tags(const TeaseMatch& tease_match) const {
    std::string joined;
    const auto& list_of_tags = tease_match.tease().list_of_tags();
    for (std::size_t i = 0; i < list_of_tags.size(); ++i) {
        if (i > 0) joined += ", ";
        joined += highlight_text(list_of_tags[i],
                                 get_list_of_indexed_metadata_indices(TeaseProperty::LIST_OF_TAGS, static_cast<int>(i),
                                                                      tease_match.list_of_field_matches()),
                                 *this, use_highlighting_);
    }
    return html_paragraphs(joined);
}

// The gone mark is independent of the name, so an author who has gone and has an empty name gives
// both the mark and "unknown".
std::string HtmlFormatter::author_name(const TeaseMatch& tease_match) const {
    const Author& author = tease_match.tease().author();
    std::string name = author.has_gone() ? R"([<span class="authorGone">GONE</span>] )" : "";
    name += author.name().empty() ? std::string{"unknown"} : field(tease_match, TeaseProperty::AUTHOR_NAME);
    return name;
}

// The deleted mark goes inside the nominee or winner div, so that div encloses the whole title.
// Any other status returns the title without an extra div.
std::string HtmlFormatter::title_with_marks(const TeaseMatch& tease_match) const {
    const Tease& tease = tease_match.tease();
    std::string title = tease.is_deleted() ? R"([<span class="deleted">DELETED</span>] )" : "";
    title += field(tease_match, TeaseProperty::TITLE);
    switch (tease.totm_status()) {
        case TotmStatus::NOMINEE:
            return "<div class=\"totm-nominee\">" + title + "</div>";
        case TotmStatus::WINNER:
            return "<div class=\"totm-winner\">" + title + "</div>";
        default:
            return title;
    }
}

// Cells are written without an element around each row, so every match must add exactly one cell
// per heading, in heading order. A value that is absent still needs its cell, which is why a
// missing index becomes "-".
void HtmlFormatter::print_list_of_teases(std::span<const TeaseMatch> list_of_tease_matches) {
    printer_.writeln(
        "<div class=\"listTable\">\n"
        R"(<div class="th index"></div><div class="th hits">Hits</div><div class="th teaseId">Id</div>)"
        R"(<div class="th type">Type</div><div class="th rating">Rating</div><div class="th date">Date</div>)"
        R"(<div class="th title">Title</div><div class="th author">Author</div>)");
    for (const TeaseMatch& tease_match : list_of_tease_matches) {
        const Tease& tease = tease_match.tease();
        const Author& author = tease.author();
        const std::string id = std::to_string(tease.tease_id());
        std::string line =
            td("index", tease_match.index_of_match() ? std::to_string(*tease_match.index_of_match()) : "-");
        line += td("hits", std::to_string(tease_match.get_match_count()));
        line += td("teaseId", link(get_url_of_tease(tease.tease_id()), field(tease_match, TeaseProperty::TEASE_ID)));
        line += td("type", field(tease_match, TeaseProperty::TEASE_TYPE));
        line += td("rating", field(tease_match, TeaseProperty::RATING));
        line += td("date", field(tease_match, TeaseProperty::DATE));
        // With tease id 42 this row has the id list42 and points to #summary42, while the summary
        // has the id summary42 and points back to #list42. Both methods must keep the same
        // prefixes.
        line += td("title", "<a id=\"list" + id + "\" class=\"toSummary\" href=\"#summary" + id + "\">" +
                                title_with_marks(tease_match) + "</a>");
        // The name is built here rather than with author_name so that the link covers the name
        // alone and the gone mark stays outside it.
        std::string name =
            author.name().empty() ? std::string{"unknown"} : field(tease_match, TeaseProperty::AUTHOR_NAME);
        if (author.status() == AuthorStatus::ACTIVE) name = link(get_url_of_author(author.author_id()), name);
        line += td("author", (author.has_gone() ? R"([<span class="authorGone">GONE</span>] )" : "") + name);
        printer_.writeln(line);
    }
    printer_.writeln("</div>");
    // The count stands outside the table. Only 1 takes the singular, so an empty list gives "0
    // matches".
    const std::size_t count = list_of_tease_matches.size();
    printer_.writeln("<div class=\"totalMatches\">" + std::to_string(count) + (count == 1 ? " match" : " matches") +
                     "</div>");
}

// The whole table is collected in one string and written once. Headings and values come in
// different orders, so a value is tied to its heading by class and not by position; a renamed
// class needs the same change in the style sheet.
void HtmlFormatter::print_summary_of_tease(const TeaseMatch& tease_match) {
    const Tease& tease = tease_match.tease();
    const Author& author = tease.author();
    const std::string id = std::to_string(tease.tease_id());
    const std::string tease_address = get_url_of_tease(tease.tease_id());
    std::string text = "<div id=\"summary" + id + "\" class=\"summaryTable\">\n";
    // The thumbnail address is escaped for its own attribute, because link does not escape the
    // content it receives.
    text += td("thumbnail",
               link(tease_address, "<img src=\"" + escape_html_attribute(tease.thumbnail()) + "\" alt=\"Thumbnail\">"));
    text += R"(<div class="th index">Index</div><div class="th hits">Hits</div><div class="th teaseId">Tease</div>)"
            R"(<div class="th teaseTitle">Title</div><div class="th authorId">Author</div>)"
            R"(<div class="th authorName">Name</div><div class="th type">Type</div><div class="th date">Date</div>)"
            R"(<div class="th rating">Rating</div><div class="th tags">Tags</div><div class="th summary">Summary</div>)"
            "\n";
    // Here the author link goes on the id, and only for an active author; the name cell stays
    // unlinked.
    std::string author_id = field(tease_match, TeaseProperty::AUTHOR_ID);
    if (author.status() == AuthorStatus::ACTIVE) author_id = link(get_url_of_author(author.author_id()), author_id);
    text += td("index", tease_match.index_of_match() ? std::to_string(*tease_match.index_of_match()) : "-");
    text += td("hits", std::to_string(tease_match.get_match_count()));
    text += td("teaseId", link(tease_address, field(tease_match, TeaseProperty::TEASE_ID)));
    text += td("authorId", author_id);
    text += td("type", field(tease_match, TeaseProperty::TEASE_TYPE));
    text += td("rating", field(tease_match, TeaseProperty::RATING));
    text += td("summary", field(tease_match, TeaseProperty::SUMMARY));
    text += td("title", "<a class=\"toList\" href=\"#list" + id + "\">" + title_with_marks(tease_match) + "</a>");
    text += td("authorName", author_name(tease_match));
    text += td("date", field(tease_match, TeaseProperty::DATE));
    text += td("tags", tags(tease_match));
    text += "\n</div>";
    printer_.writeln(text);
}

// Without abbreviate no width is passed on, even if ellipsis_max_width_ is set, so that full-text
// output is not shortened.
std::string HtmlFormatter::page_text(const TeaseMatch& tease_match, const TeasePage& page, bool abbreviate) const {
    const auto list_of_indices = get_matching_indices_for_page(page, tease_match.list_of_field_matches());
    return td("text",
              html_paragraphs(highlight_and_abbreviate_text(page.text(), list_of_indices, *this, use_highlighting_,
                                                            abbreviate ? ellipsis_max_width_ : std::nullopt)));
}

// The reference takes no part in highlighting, so it is escaped directly. Its column exists only
// when the flag is set, as with the heading.
void HtmlFormatter::print_page_ref_cell(const TeasePage& page) {
    if (show_page_refs_) printer_.writeln(td("pageRef", escape_html(page.page_ref())));
}

void HtmlFormatter::print_text_of_page(const TeaseMatch& tease_match, const TeasePage& page) {
    if (show_page_refs_) printer_.writeln(PAGE_REF_HEADING);
    printer_.writeln(page_text(tease_match, page, true));
}

// A tease without pages writes nothing, not even an empty table. Without header and footer, the
// caller has to supply the surrounding table.
void HtmlFormatter::print_all_text_of_tease(const TeaseMatch& tease_match, bool include_header_and_footer) {
    const auto& list_of_pages = tease_match.tease().list_of_pages();
    if (list_of_pages.empty()) return;
    if (include_header_and_footer) {
        printer_.writeln("<text-table>");
        if (show_page_refs_) printer_.writeln(PAGE_REF_HEADING);
        printer_.writeln(R"(<div class="th text">Text</div>)");
    }
    for (const TeasePage& page : list_of_pages) {
        print_page_ref_cell(page);
        printer_.writeln(page_text(tease_match, page, false));
    }
    if (include_header_and_footer) printer_.writeln("</text-table>");
}

void HtmlFormatter::print_matching_text_of_tease(const TeaseMatch& tease_match, bool include_header_and_footer) {
    bool some_page_matched = false;
    for (const TeasePage& page : tease_match.tease().list_of_pages()) {
        // Pages without matches are skipped before any output, so the opening lines wait for the
        // first page that has one.
        if (get_matching_indices_for_page(page, tease_match.list_of_field_matches()).empty()) continue;
        if (!some_page_matched) {
            if (include_header_and_footer) printer_.writeln("<text-table>");
            if (show_page_refs_) printer_.writeln(PAGE_REF_HEADING);
            printer_.writeln(R"(<div class="th text">Matching text</div>)");
        }
        some_page_matched = true;
        print_page_ref_cell(page);
        printer_.writeln(page_text(tease_match, page, true));
    }
    // Closes the table under the same two conditions that opened it, so a tease with no matching
    // page leaves no stray tag.
    if (some_page_matched && include_header_and_footer) printer_.writeln("</text-table>");
}

void HtmlFormatter::print_all_text_of_list_of_teases(std::span<const TeaseMatch> list_of_tease_matches) {
    for (const TeaseMatch& tease_match : list_of_tease_matches) {
        // The summary comes even when the tease has no page text, so links from the list still
        // have a target.
        print_summary_of_tease(tease_match);
        print_all_text_of_tease(tease_match, true);
    }
}

void HtmlFormatter::print_matching_text_of_list_of_teases(std::span<const TeaseMatch> list_of_tease_matches) {
    for (const TeaseMatch& tease_match : list_of_tease_matches) {
        print_summary_of_tease(tease_match);
        print_matching_text_of_tease(tease_match, true);
    }
}

}  // namespace torvix

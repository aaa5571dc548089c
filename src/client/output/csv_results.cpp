/*
 * Writes matches as a CSV table driven by one constant list of columns. The requested names are
 * first resolved to entries of that list, which then give both the header row and, match by match,
 * the cells. Each header and cell passes through the quoting function on its way to the printer.
 * The overload without names asks for the whole list and leaves the work to the other.
 */
#include "client/output/csv_results.hpp"

#include <algorithm>
#include <array>

#include "client/database/tease_property.hpp"

namespace torvix {
namespace {

// Sent with write rather than writeln, so the line end does not depend on the printer.
constexpr std::string_view LINE_END = "\r\n";

// The table's columns in its order, each with the property it shows; the index and the hits
// belong to the match rather than the tease.
enum class CsvCell { INDEX, HITS, PROPERTY };

struct CsvColumn {
    std::string_view name;
    CsvCell cell = CsvCell::PROPERTY;
    // Read only for PROPERTY cells; the Index and Hits entries leave it at this default.
    TeaseProperty property = TeaseProperty::TEASE_ID;
};

// The names are both the header text and the keys callers select by, so renaming one makes
// requests for the old name drop out silently. Keep the array size in step with the entries: too
// large a size would add columns with an empty name.
constexpr std::array<CsvColumn, 17> COLUMNS{{
    {"Index", CsvCell::INDEX},
    {"Hits", CsvCell::HITS},
    {"TeaseId", CsvCell::PROPERTY, TeaseProperty::TEASE_ID},
    {"Date", CsvCell::PROPERTY, TeaseProperty::DATE},
    {"Rating", CsvCell::PROPERTY, TeaseProperty::RATING},
    {"Type", CsvCell::PROPERTY, TeaseProperty::TEASE_TYPE},
    {"TOTM", CsvCell::PROPERTY, TeaseProperty::TOTM_STATUS},
    {"Tease Status", CsvCell::PROPERTY, TeaseProperty::IS_DELETED},
    {"Title", CsvCell::PROPERTY, TeaseProperty::TITLE},
    {"Author Status", CsvCell::PROPERTY, TeaseProperty::AUTHOR_STATUS},
    {"Author", CsvCell::PROPERTY, TeaseProperty::AUTHOR_NAME},
    {"AuthorId", CsvCell::PROPERTY, TeaseProperty::AUTHOR_ID},
    {"Words", CsvCell::PROPERTY, TeaseProperty::WORD_COUNT},
    {"Images", CsvCell::PROPERTY, TeaseProperty::COUNT_OF_IMAGES},
    {"Unique Images", CsvCell::PROPERTY, TeaseProperty::COUNT_OF_UNIQUE_IMAGES},
    {"Audio", CsvCell::PROPERTY, TeaseProperty::COUNT_OF_AUDIO},
    {"Unique Audio", CsvCell::PROPERTY, TeaseProperty::COUNT_OF_UNIQUE_AUDIO},
}};

std::string cell_text(const CsvColumn& column, const TeaseMatch& match, std::size_t position) {
    switch (column.cell) {
        case CsvCell::INDEX:
            // A match without an index of its own is numbered by its place in the output, counting
            // from 1.
            return std::to_string(match.index_of_match().value_or(static_cast<int>(position) + 1));
        case CsvCell::HITS:
            return std::to_string(match.get_match_count());
        case CsvCell::PROPERTY:
            break;
    }
    return get_text_of_tease_property(get_value_of_tease_property(column.property, match.tease()));
}

}  // namespace

// For example, a,"b" is written as "a,""b""" with the outer quotes added and the inner ones
// doubled.
std::string csv_field(std::string_view text) {
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
    std::string quoted;
    quoted.reserve(text.size() + 2);
    quoted += '"';
    for (const char c : text) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    quoted += '"';
    return quoted;
}

void write_results_as_csv(std::span<const TeaseMatch> matches, IPrinter& printer,
                          const std::vector<std::string>& column_names) {
    std::vector<const CsvColumn*> columns;
    for (const std::string& name : column_names) {
        // Names must match exactly, including case, and a name given twice yields its column
        // twice. The stored pointers stay valid because the list is a constant with static
        // lifetime.
        const auto found = std::find_if(COLUMNS.begin(), COLUMNS.end(),
                                        [&name](const CsvColumn& column) { return column.name == name; });
        if (found != COLUMNS.end()) columns.push_back(&*found);
    }
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (i > 0) printer.write(",");
        printer.write(csv_field(columns[i]->name));
    }
    printer.write(LINE_END);
    // Without matches the output is the header row alone.
    for (std::size_t position = 0; position < matches.size(); ++position) {
        for (std::size_t i = 0; i < columns.size(); ++i) {
            if (i > 0) printer.write(",");
            printer.write(csv_field(cell_text(*columns[i], matches[position], position)));
        }
        printer.write(LINE_END);
    }
}

void write_results_as_csv(std::span<const TeaseMatch> matches, IPrinter& printer) {
    std::vector<std::string> all;
    for (const CsvColumn& column : COLUMNS) all.emplace_back(column.name);
    write_results_as_csv(matches, printer, all);
}

}  // namespace torvix

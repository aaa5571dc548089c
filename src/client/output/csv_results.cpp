#include "client/output/csv_results.hpp"

#include <algorithm>
#include <array>
#include <optional>

#include "client/database/tease_property.hpp"

namespace torvix {
namespace {

constexpr std::string_view LINE_END = "\r\n";

// The table's columns in its order, each with the property it shows; the index and the hits
// belong to the match rather than the tease.
struct CsvColumn {
    std::string_view name;
    std::optional<TeaseProperty> property;
};

constexpr std::array<CsvColumn, 17> COLUMNS{{
    {"Index", std::nullopt},
    {"Hits", std::nullopt},
    {"TeaseId", TeaseProperty::TEASE_ID},
    {"Date", TeaseProperty::DATE},
    {"Rating", TeaseProperty::RATING},
    {"Type", TeaseProperty::TEASE_TYPE},
    {"TOTM", TeaseProperty::TOTM_STATUS},
    {"Tease Status", TeaseProperty::IS_DELETED},
    {"Title", TeaseProperty::TITLE},
    {"Author Status", TeaseProperty::AUTHOR_STATUS},
    {"Author", TeaseProperty::AUTHOR_NAME},
    {"AuthorId", TeaseProperty::AUTHOR_ID},
    {"Words", TeaseProperty::WORD_COUNT},
    {"Images", TeaseProperty::COUNT_OF_IMAGES},
    {"Unique Images", TeaseProperty::COUNT_OF_UNIQUE_IMAGES},
    {"Audio", TeaseProperty::COUNT_OF_AUDIO},
    {"Unique Audio", TeaseProperty::COUNT_OF_UNIQUE_AUDIO},
}};

std::string cell_text(const CsvColumn& column, const TeaseMatch& match, std::size_t position) {
    if (column.property) return get_text_of_tease_property(get_value_of_tease_property(*column.property, match.tease()));
    if (column.name == "Index") return std::to_string(match.index_of_match().value_or(static_cast<int>(position) + 1));
    return std::to_string(match.get_match_count());
}

}  // namespace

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
        const auto found = std::find_if(COLUMNS.begin(), COLUMNS.end(),
                                        [&name](const CsvColumn& column) { return column.name == name; });
        if (found != COLUMNS.end()) columns.push_back(&*found);
    }
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (i > 0) printer.write(",");
        printer.write(csv_field(columns[i]->name));
    }
    printer.write(LINE_END);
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

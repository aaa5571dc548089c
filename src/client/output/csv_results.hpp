#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "client/query/tease_match.hpp"
#include "common/output/print/printer.hpp"

namespace torvix {

// The results as RFC 4180 CSV in UTF-8, for spreadsheets and scripts: a header row of the
// result table's column names, then one row per match in the order given, lines ending in CR LF.
// Every value is written as the formatters write the property (dates YYYY-MM-DD, ratings 4.0,
// types "reg", statuses "WINNER" or "GONE", "True" for a deleted tease), and counts as plain
// decimals without thousands separators, so that they read back as numbers.
void write_results_as_csv(std::span<const TeaseMatch> matches, IPrinter& printer);
// The same with only the named columns, in the order given; a name of no column is passed over.
void write_results_as_csv(std::span<const TeaseMatch> matches, IPrinter& printer,
                          const std::vector<std::string>& column_names);

// One field as RFC 4180 writes it: in quotes, with its quotes doubled, when it holds a comma, a
// quote, a CR or an LF; else as it is.
[[nodiscard]] std::string csv_field(std::string_view text);

}  // namespace torvix

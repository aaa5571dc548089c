#pragma once

#include <functional>
#include <string>
#include <vector>

#include "client/view/update_plan_rows.hpp"

class QWidget;

namespace torvix {

class FileAnalysisTable;
class ScrollableFrame;

using SwitchVariantCommand = std::function<void(const std::string& variant_name)>;

// The update dialog's tables, each a scrollable frame in the table-frame style whose cells are
// spaced so that its background draws the grid lines. Every function makes a new table under
// `parent`. Texts from the update documents show as plain text, never as markup.

// Switch button, name, wrapped summary and status of each variant.
[[nodiscard]] ScrollableFrame* make_variants_table(QWidget& parent, const std::vector<VariantRow>& rows,
                                                   const SwitchVariantCommand& switch_variant);
// Type, file, status, action and the download size as number and unit; a view that paints only
// the rows in sight, as a plan may touch thousands of files.
[[nodiscard]] FileAnalysisTable* make_file_analysis_table(QWidget& parent, std::vector<FileAnalysisRow> rows);
// Type and file of each file saved before the update.
[[nodiscard]] ScrollableFrame* make_backup_table(QWidget& parent, const std::vector<BackupFileRow>& rows);
// Version, date and rendered change log of each release, the newer ones highlighted.
[[nodiscard]] ScrollableFrame* make_releases_table(QWidget& parent, const std::vector<ReleaseRow>& rows);

}  // namespace torvix

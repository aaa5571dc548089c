#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <span>
#include <vector>

#include "client/database/tease.hpp"
#include "client/view/progress_display.hpp"

namespace torvix {

inline constexpr std::int64_t TEASE_DATABASE_FORMAT = 7;

struct TeaseLoadOptions {
    // Build the teases while the file is still being unpacked on a second thread. Off, the whole
    // text is unpacked first and then parsed; both give the same teases, lines and messages.
    bool overlap_unpacking = true;
};

// Loads the teases of a tease database file (xz-compressed JSON) in file order. Never fails
// outward: a problem is written as one line to the display's error printer and the result is
// empty. Progress goes to the slice; timings to the normal printer.
[[nodiscard]] std::vector<Tease> load_teases_from_database_file(const std::filesystem::path& path,
                                                               IProgressDisplay& display,
                                                               const PercentageSlice& slice);
[[nodiscard]] std::vector<Tease> load_teases_from_database_file(const std::filesystem::path& path,
                                                               IProgressDisplay& display,
                                                               const PercentageSlice& slice,
                                                               const TeaseLoadOptions& options);

// The earliest or latest date among the teases, or nothing for none.
[[nodiscard]] std::optional<std::chrono::year_month_day> try_get_oldest_tease_date(std::span<const Tease> teases);
[[nodiscard]] std::optional<std::chrono::year_month_day> try_get_newest_tease_date(std::span<const Tease> teases);

}  // namespace torvix

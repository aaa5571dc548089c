#pragma once

#include <filesystem>

#include "common/util/json_text.hpp"

namespace torvix {

class WindowDriver;

struct HostileDataOptions {
    int repetitions = 5;
    // Teases in the list of long titles, and the length of each title.
    int title_teases = 200;
    int title_bytes = 1 << 20;
    // The one page of the tease with a long page, a single paragraph of words.
    int page_megabytes = 20;
    // Where to save the window showing all of it, when given.
    std::filesystem::path screenshot;
};

// Times the shown main window on results that a catalogue may hold but no view should choke on:
// a list whose titles are a megabyte each, matched all along, and a tease with one page of many
// megabytes. Each row is the step plus a full paint of the window, with the ratio to a full
// paint of the window showing the catalogue's own list (the baseline). Then, with all of it
// shown and the long page selected, the processor time the idle window takes in a second. The
// window shows its earlier list and selection again afterwards.
[[nodiscard]] OrderedJson time_hostile_data(const WindowDriver& driver, const HostileDataOptions& options,
                                            double baseline_median);

}  // namespace torvix

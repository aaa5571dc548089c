#pragma once

#include "common/util/json_text.hpp"

namespace torvix {

class RawQueryPanel;

// Times the query strip of a shown window: keystrokes into long queries (the check of the text,
// the events it queued, a paint of the strip), the processor time it takes while nothing
// changes, and the refusal of an over-long paste. Returns the figures as JSON.
[[nodiscard]] OrderedJson time_query_panel(RawQueryPanel& panel, int repetitions);

}  // namespace torvix

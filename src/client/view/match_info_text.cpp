/*
 * Builds the short texts on how many teases match and which one is selected, with the share worked
 * out in integers.
 */
#include "client/view/match_info_text.hpp"

#include <algorithm>

#include "common/util/number_text.hpp"

namespace torvix {

std::int64_t match_percentage(std::int64_t match_count, std::int64_t tease_count) {
    // Also keeps zero out of the divisions below.
    if (tease_count <= 0 || match_count <= 0) return 0;
    // Divide first where the product could overflow; the result is the same rounded down.
    const std::int64_t percentage =
        match_count <= INT64_MAX / 100 ? match_count * 100 / tease_count : match_count / tease_count * 100;
    // Lifts a share that rounds down to nothing: 1 of 250 gives 100 / 250 = 0, shown as 1.
    return std::max<std::int64_t>(percentage, 1);
}

std::string showing_teases_text(std::int64_t match_count, std::int64_t tease_count) {
    return "Showing " + with_thousands_commas(match_count) + " of " + with_thousands_commas(tease_count) + " teases (" +
           std::to_string(match_percentage(match_count, tease_count)) + "%)";
}

std::string selected_tease_text(std::optional<std::int64_t> tease_id) {
    return tease_id ? "Selected tease #" + std::to_string(*tease_id) : std::string("Nothing selected");
}

}  // namespace torvix

/*
 * Merges the four action dictionaries of a sequence into one list with a single entry per
 * priority, using an ordered map whose ascending iteration gives the list its order.
 */
#include "client/updater/update_sequence_order.hpp"

#include <map>

namespace torvix {

std::vector<PriorityActions> actions_in_running_order(const IUpdateSequence& sequence) {
    std::map<std::int64_t, PriorityActions> map_of_actions;
    // Creates the entry on first use and stamps its priority, which would otherwise stay 0.
    // Deletes at 20 and 10 with a move at 10 give two entries: 10 with delete and move, then 20
    // with delete only.
    const auto at = [&](std::int64_t priority) -> PriorityActions& {
        PriorityActions& actions = map_of_actions[priority];
        actions.priority = priority;
        return actions;
    };
    // The first action of a priority counts, as a lookup by key would find it.
    for (const auto& [priority, action] : sequence.delete_files_actions()) {
        if (at(priority).delete_action == nullptr) at(priority).delete_action = &action;
    }
    for (const auto& [priority, action] : sequence.move_files_actions()) {
        if (at(priority).move_action == nullptr) at(priority).move_action = &action;
    }
    for (const auto& [priority, action] : sequence.emplace_files_actions()) {
        if (at(priority).emplace_action == nullptr) at(priority).emplace_action = &action;
    }
    for (const auto& [priority, action] : sequence.set_files_attribute_actions()) {
        if (at(priority).attribute_action == nullptr) at(priority).attribute_action = &action;
    }
    std::vector<PriorityActions> list_of_actions;
    list_of_actions.reserve(map_of_actions.size());
    for (const auto& [priority, actions] : map_of_actions) list_of_actions.push_back(actions);
    return list_of_actions;
}

}  // namespace torvix

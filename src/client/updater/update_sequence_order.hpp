#pragma once

#include <cstdint>
#include <vector>

#include "client/updater/update_sequence_schema.hpp"

namespace torvix {

// The actions of one priority, each absent when the sequence has none of that kind there.
struct PriorityActions {
    std::int64_t priority = 0;
    const IDeleteFilesAction* delete_action = nullptr;
    const IMoveFilesAction* move_action = nullptr;
    const IEmplaceFilesAction* emplace_action = nullptr;
    const ISetFilesAttributeAction* attribute_action = nullptr;
};

// The sequence's actions in the order they run: ascending priority, and at each priority
// deleting, moving, emplacing, then setting attributes. The pointers lead into the sequence.
std::vector<PriorityActions> actions_in_running_order(const IUpdateSequence& sequence);

}  // namespace torvix

#pragma once

#include <filesystem>
#include <set>
#include <vector>

#include "client/updater/perform_update_error.hpp"
#include "client/updater/update_sequence_schema.hpp"

namespace torvix {

// What performing a sound sequence needs to know beforehand.
struct SequenceCheckResult {
    // Every file name the sequence may change (and its launch file), once each, in order.
    std::vector<std::filesystem::path> list_of_touched_files;
    // Deletions whose file the next step naming it replaces: deleting first would only open a
    // moment without the file, and lose its mode.
    std::set<const IDeleteFile*> set_of_replaced_deletions;
};

// Checks the whole sequence against the disk before anything is changed: every name is a
// usable name inside the root directory (links resolved), its parents are directories or can be
// made, deletions and moves meet only files and links, no move lands on an existing file, and
// no file is written where a directory is or below a file. Throws PerformUpdateError.
SequenceCheckResult check_update_sequence(const IUpdateSequence& sequence);

}  // namespace torvix

#pragma once

#include <filesystem>

#include "client/updater/perform_update_error.hpp"
#include "client/updater/update_sequence_schema.hpp"
#include "common/output/print/printer.hpp"

namespace torvix {

// Carries out the sequence's actions in ascending priority: at each priority deleting, then
// moving, then emplacing, then setting attributes. The whole sequence is checked before the
// first change, and the files it will change are recorded in a journal in the temporary
// directory; the first failure puts them back as they were and ends it with
// PerformUpdateError, which says whether that worked. An update that an earlier run left
// half done (its journal still there) is rolled back first. Directory pruning only ever warns.
void perform_update(const IUpdateSequence& update_sequence, IPrinter& normal_printer, IPrinter& warning_printer);

enum class InterruptedUpdate {
    NONE,         // the directory holds no half done update
    ROLLED_BACK,  // it held one, and its files are back as they were
    IN_PROGRESS,  // a living process is performing it, so it was left alone
};

// Rolls back the update that a killed process left half done in the temporary directory, if
// any. Throws PerformUpdateError (with Restoration::FAILED) when it could not be rolled back.
InterruptedUpdate roll_back_interrupted_update(const std::filesystem::path& temp_directory, IPrinter& normal_printer);

}  // namespace torvix

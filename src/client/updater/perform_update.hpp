#pragma once

#include "client/updater/update_sequence_schema.hpp"
#include "common/output/print/printer.hpp"
#include "common/util/torvix_error.hpp"

namespace torvix {

class PerformUpdateError : public TorvixError {
public:
    using TorvixError::TorvixError;
};

// Carries out the sequence's actions in ascending priority: at each priority deleting, then
// moving, then emplacing, then setting attributes. The first failure ends it with
// PerformUpdateError; what was done stays done. Directory pruning only ever warns.
void perform_update(const IUpdateSequence& update_sequence, IPrinter& normal_printer, IPrinter& warning_printer);

}  // namespace torvix

#pragma once

#include "client/updater/update_strategy.hpp"

namespace torvix {

// Refuses a plan that could not be performed soundly, before anything is downloaded: a name
// that is unusable or leads outside the application directory, a file to write below a file,
// a file to delete that is a directory, two names of which one would be the other's directory,
// a core file named like a configuration file, and a configuration rename onto a file that
// exists while the file to rename does too. Throws UpdateStrategyError.
void check_update_plan(const UpdateStrategyRequest& request, const IVersion& target,
                       const CoreFileChanges& core_changes, const ConfigFileChanges& config_changes);

}  // namespace torvix

#pragma once

#include <filesystem>
#include <optional>
#include <vector>

#include "client/startup/startup_result.hpp"

namespace torvix {

class IProgressDisplay;

// The update steps of start-up: cleaning up after an update and performing a prepared one.
class IStartupUpdateSteps {
public:
    virtual ~IStartupUpdateSteps() = default;

    // Purges the temporary directories in order; false, after reporting why through the
    // display, when one could not be purged.
    virtual bool purge_temp_directories(const std::vector<std::filesystem::path>& list_of_directories,
                                        IProgressDisplay& progress_display) = 0;

    // Rolls back any update that a killed process left half done in an update's temporary
    // directory inside the working directory, and removes the directories that killed updates
    // left behind (not `directory_in_use`, the one of the update this process performs). False,
    // after reporting why through the display, only when another process is performing an
    // update; a directory that cannot be rolled back is reported with what to do, and the start
    // goes on.
    virtual bool roll_back_interrupted_updates(IProgressDisplay& progress_display,
                                               const std::optional<std::filesystem::path>& directory_in_use) = 0;

    // Performs the update described by the sequence file and says how the process goes on.
    virtual StartupResult perform_update(const std::filesystem::path& sequence_filepath,
                                         IProgressDisplay& progress_display) = 0;
};

// The steps this build performs.
IStartupUpdateSteps& default_startup_update_steps();

}  // namespace torvix

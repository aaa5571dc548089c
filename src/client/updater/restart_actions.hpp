#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "client/updater/shutdown_action.hpp"
#include "common/system/platform.hpp"

namespace torvix {

// How a restart starts the next process; tests replace these to observe what would run.
struct ProcessStarter {
    // Replaces the current process image with the program (argument 0 included in `arguments`).
    // Returns only on failure, with the system's reason.
    std::function<std::string(const std::filesystem::path&, const std::vector<std::string>&)> replace_process_image;
    // Starts the program in a new process with a session of its own; the reason on failure.
    std::function<std::optional<std::string>(const std::filesystem::path&, const std::vector<std::string>&)>
        start_detached_process;

    static ProcessStarter system();
};

struct RestartSettings {
    Platform platform = PLATFORM;
    ProcessStarter starter = ProcessStarter::system();
};

// Starts the temporary copy of the application to perform a prepared update.
class RestartToPerformUpdateAction : public IShutdownAction {
public:
    struct Values {
        std::filesystem::path temp_application_filepath;
        std::filesystem::path update_sequence_filepath;
    };

    explicit RestartToPerformUpdateAction(Values values, RestartSettings settings = {});
    int perform_action(IProgressDisplay& progress_display) override;

    [[nodiscard]] const Values& values() const { return values_; }

private:
    Values values_;
    RestartSettings settings_;
};

// Starts the newly installed application to purge the update's temporary directory.
class RestartToCompleteUpdateAction : public IShutdownAction {
public:
    struct Values {
        std::filesystem::path application_filepath;
        std::filesystem::path temp_directory;
    };

    explicit RestartToCompleteUpdateAction(Values values, RestartSettings settings = {});
    int perform_action(IProgressDisplay& progress_display) override;

    [[nodiscard]] const Values& values() const { return values_; }

private:
    Values values_;
    RestartSettings settings_;
};

}  // namespace torvix

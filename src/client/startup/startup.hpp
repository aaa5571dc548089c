#pragma once

#include <chrono>
#include <functional>
#include <thread>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "client/startup/command_line.hpp"
#include "client/startup/startup_result.hpp"
#include "client/startup/startup_update_steps.hpp"
#include "common/system/process.hpp"

namespace torvix {

class IProgressDisplay;

// How start-up waits for a process to end; tests replace the clock, the sleep or the limits.
struct ProcessWaitSettings {
    std::chrono::milliseconds poll_interval{500};
    std::chrono::seconds timeout{10};
    std::function<bool(ProcessId)> exists = process_exists;
    std::function<void(std::chrono::milliseconds)> sleep = [](std::chrono::milliseconds duration) {
        std::this_thread::sleep_for(duration);
    };
    std::function<std::chrono::steady_clock::time_point()> now = std::chrono::steady_clock::now;
};

// True when the process has gone; false when it still exists once the time-out is reached.
bool wait_for_process(ProcessId pid, const ProcessWaitSettings& settings);

struct StartupEnvironment {
    ProcessWaitSettings process_wait;
    IStartupUpdateSteps* update_steps = &default_startup_update_steps();
};

// The first of the program's own logic: parse the command line, wait for the processes it
// names and run the update steps. Every failure is reported through the display and folded
// into the result; the command line is absent when it could not be parsed.
std::pair<StartupResult, std::optional<CommandLine>> startup(const std::vector<std::string>& arguments,
                                                             IProgressDisplay& progress_display,
                                                             const StartupEnvironment& environment = {});

}  // namespace torvix

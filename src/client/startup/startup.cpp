/*
 * Runs the program's first steps and decides how the process goes on. The command line is parsed,
 * the processes it names are waited for, interrupted updates are rolled back and old temporary
 * directories are purged, in that order, and a failure ends the sequence. After that, either a
 * prepared update is performed or the main application is allowed to run. Clock, sleep and update
 * steps come from the environment, so the sequence itself holds no state.
 */
#include "client/startup/startup.hpp"

#include "client/view/progress_display.hpp"

namespace torvix {

// Looks before it sleeps, so a process that has already gone costs no delay.
bool wait_for_process(ProcessId pid, const ProcessWaitSettings& settings) {
    const auto start = settings.now();
    while (settings.exists(pid)) {
        settings.sleep(settings.poll_interval);
        // Cut down to whole seconds: with the default limit of 10, a wait of 9.9 seconds counts as
        // 9 and polling continues. The limit is tested only after a sleep, so the real wait can
        // exceed it by about one poll interval.
        const auto elapsed = std::chrono::duration_cast<std::chrono::seconds>(settings.now() - start);
        if (elapsed >= settings.timeout) return false;
    }
    return true;
}

namespace {

StartupResult failed_result() {
    return StartupResult{.exit_code = 1, .run_main_application = false, .shutdown_action = nullptr};
}

// Waits for one process after another, each with the full time-out, so two processes can take
// about 20 seconds by default. The first that outlasts its limit ends the wait.
bool wait_for_processes(const CommandLine& command_line, IProgressDisplay& display,
                        const ProcessWaitSettings& settings) {
    for (const auto pid : command_line.list_of_pids_to_wait_on) {
        const std::string pid_text = std::to_string(pid);
        display.set_activity_text("Waiting for PID " + pid_text);
        display.normal_printer().writeln("Waiting for PID " + pid_text + " to finish...");
        if (!wait_for_process(pid, settings)) {
            display.print_fatal_and_prompt_on_exit("PID " + pid_text + " didn't end within " +
                                                   std::to_string(settings.timeout.count()) + " seconds");
            return false;
        }
        display.normal_printer().writeln("PID " + pid_text + " finished");
    }
    return true;
}

}  // namespace

std::pair<StartupResult, std::optional<CommandLine>> startup(const std::vector<std::string>& arguments,
                                                             IProgressDisplay& progress_display,
                                                             const StartupEnvironment& environment) {
    progress_display.set_action_text("Startup");
    progress_display.set_activity_category("Command line");
    progress_display.set_activity_text("Parse");
    CommandLine command_line;
    try {
        command_line = parse_command_line(arguments);
    } catch (const CommandLineError& error) {
        progress_display.print_fatal_and_prompt_on_exit(std::string{"Command line error: "} + error.what());
        return {failed_result(), std::nullopt};
    }

    progress_display.set_activity_category("Starting");
    // The order matters: the roll-back changes files that the processes waited for may still be
    // using, so it must not begin until they have ended. The folder holding the sequence file is
    // passed along because this process still needs it.
    bool succeeded = wait_for_processes(command_line, progress_display, environment.process_wait) &&
                     environment.update_steps->roll_back_interrupted_updates(
                         progress_display, command_line.update_from_sequence_filepath
                                               ? std::optional(command_line.update_from_sequence_filepath->parent_path())
                                               : std::nullopt);
    if (succeeded && !command_line.list_of_temp_directories_to_purge.empty()) {
        succeeded = environment.update_steps->purge_temp_directories(command_line.list_of_temp_directories_to_purge,
                                                                     progress_display);
    }
    // The parsed command line is returned even on failure; it is absent only when parsing failed.
    if (!succeeded) return {failed_result(), std::move(command_line)};

    if (command_line.update_from_sequence_filepath) {
        // The path is read from the command line here, so the command line may be moved only after
        // this call.
        auto result = environment.update_steps->perform_update(*command_line.update_from_sequence_filepath,
                                                               progress_display);
        return {std::move(result), std::move(command_line)};
    }
    return {StartupResult{.exit_code = 0, .run_main_application = true, .shutdown_action = nullptr},
            std::move(command_line)};
}

}  // namespace torvix

/*
 * Starts the next process of an update: either the temporary program copy with the update
 * sequence, or the installed program with the temporary directory to purge. Both actions announce
 * themselves on the progress display and then hand a switch and a path to one shared launch
 * routine. It chooses the way of starting by platform and returns the exit code, which is 0 after
 * a successful Windows start and 1 when the launch failed.
 */
#include "client/updater/restart_actions.hpp"

#include "client/view/progress_display.hpp"
#include "common/system/argument.hpp"
#include "common/system/process.hpp"
#include "common/util/quote.hpp"

namespace torvix {

namespace {

// Starts the application with the two arguments of the action, as the platform allows.
int restart(const std::filesystem::path& application, std::string_view switch_name, const std::string& parameter,
            const RestartSettings& settings, IProgressDisplay& display) {
    const std::string application_text = application.string();
    switch (settings.platform) {
        case Platform::WINDOWS: {
            display.normal_printer().writeln("Launching windows " + in_quotes(application_text));
            // The new process must wait for this one to end before touching its files.
            const std::vector<std::string> arguments{application_text, std::string{Argument::WAIT_PID},
                                                     std::to_string(current_process_id()), std::string{switch_name},
                                                     parameter};
            // No reason means that the process was started. Returning 0 then lets this process
            // end, which is what the new one waits for.
            if (const auto reason = settings.starter.start_detached_process(application, arguments)) {
                display.print_fatal_and_prompt_on_exit("Failed to start windows application: " + *reason);
                return 1;
            }
            return 0;
        }
        case Platform::LINUX:
        case Platform::MACOS: {
            display.normal_printer().writeln("Launching POSIX " + in_quotes(application_text));
            const std::vector<std::string> arguments{application_text, std::string{switch_name}, parameter};
            // The program takes over this very process, so no process id to wait for is passed. On
            // success control does not come back, which is why the lines below need no test.
            const std::string reason = settings.starter.replace_process_image(application, arguments);
            display.print_fatal_and_prompt_on_exit("Failed to start POSIX application: " + reason);
            return 1;
        }
        case Platform::UNKNOWN:
            break;
    }
    display.print_fatal_and_prompt_on_exit("Unable to launch " + in_quotes(application_text) +
                                           " because the platform is not recognised");
    return 1;
}

// Must run before the launch, because a successful POSIX start leaves no later moment to show
// anything.
void show_restart_status(IProgressDisplay& display, std::string_view line) {
    display.set_action_text("Updating");
    display.set_activity_category("Restart");
    display.set_activity_text("Launch");
    display.normal_printer().writeln(line);
}

}  // namespace

// The qualification is needed: inside the struct, the plain names would mean its members and not
// the functions of the namespace.
ProcessStarter ProcessStarter::system() { return ProcessStarter{torvix::replace_process_image, torvix::start_detached_process}; }

RestartToPerformUpdateAction::RestartToPerformUpdateAction(Values values, RestartSettings settings)
    : values_(std::move(values)), settings_(std::move(settings)) {}

int RestartToPerformUpdateAction::perform_action(IProgressDisplay& progress_display) {
    show_restart_status(progress_display, "Restarting application to perform update...");
    return restart(values_.temp_application_filepath, Argument::PERFORM_UPDATE,
                   values_.update_sequence_filepath.string(), settings_, progress_display);
}

RestartToCompleteUpdateAction::RestartToCompleteUpdateAction(Values values, RestartSettings settings)
    : values_(std::move(values)), settings_(std::move(settings)) {}

int RestartToCompleteUpdateAction::perform_action(IProgressDisplay& progress_display) {
    show_restart_status(progress_display, "Restarting application to complete update...");
    return restart(values_.application_filepath, Argument::PURGE_TEMP_DIRECTORY, values_.temp_directory.string(),
                   settings_, progress_display);
}

}  // namespace torvix

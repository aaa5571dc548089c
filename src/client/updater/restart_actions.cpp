#include "client/updater/restart_actions.hpp"

#include <spawn.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "client/view/progress_display.hpp"
#include "common/system/argument.hpp"
#include "common/system/process.hpp"
#include "common/util/quote.hpp"

extern char** environ;

namespace torvix {

namespace {

std::vector<char*> to_argv(const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    return argv;
}

std::string exec_program(const std::filesystem::path& program, const std::vector<std::string>& arguments) {
    auto argv = to_argv(arguments);
    execv(program.c_str(), argv.data());
    return std::strerror(errno);
}

std::optional<std::string> spawn_detached(const std::filesystem::path& program,
                                          const std::vector<std::string>& arguments) {
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
    auto argv = to_argv(arguments);
    pid_t pid = 0;
    const int error = posix_spawn(&pid, program.c_str(), nullptr, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    if (error != 0) return std::string{std::strerror(error)};
    return std::nullopt;
}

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

void show_restart_status(IProgressDisplay& display, std::string_view line) {
    display.set_action_text("Updating");
    display.set_activity_category("Restart");
    display.set_activity_text("Launch");
    display.normal_printer().writeln(line);
}

}  // namespace

ProcessStarter ProcessStarter::system() { return ProcessStarter{exec_program, spawn_detached}; }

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

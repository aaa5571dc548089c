/*
 * Opens a file or an address in the way the launch settings choose. launch picks the route:
 * launch_default hands one target to the desktop's handler program, while launch_custom fills in
 * the placeholders of the user's command, splits it into words and runs it either through the
 * shell or directly. Failures to parse or start a command end as lines on the error printer, and a
 * custom command's exit code decides which printer gets the closing line.
 */
#include "client/util/launcher.hpp"

#include <cerrno>
#include <system_error>
#include <vector>

#include "client/util/shell_words.hpp"
#include "common/system/process.hpp"
#include "common/util/quote.hpp"

namespace torvix {

namespace {

// Replaces from left to right in place. The placeholder must not be empty, since an empty text is
// found at every position.
void replace_all(std::string& text, std::string_view placeholder, std::string_view replacement) {
    std::size_t position = 0;
    while ((position = text.find(placeholder, position)) != std::string::npos) {
        text.replace(position, placeholder.size(), replacement);
        // Continuing after the inserted text keeps it from being searched again. Replacing "$p" by
        // "/a/$p" would otherwise find a new "$p" each time and never end.
        position += replacement.size();
    }
}

void launch_default(const std::string& target, IPrinter& normal_printer, IPrinter& error_printer,
                    std::string_view handler_program) {
    normal_printer.writeln("Opening " + in_quotes(target) + " in default web browser");
    const std::error_code failure = open_in_default_browser(target, std::string(handler_program));
    // A missing handler program is told apart from other failures because it means that no browser
    // could be found at all.
    if (failure == std::errc::no_such_file_or_directory) {
        error_printer.writeln("Failed to identify default web browser");
    } else if (failure) {
        error_printer.writeln("Failed to launch default web browser: " + failure.message());
    }
}

void launch_custom(const ILaunchConfig& config, const std::optional<std::filesystem::path>& file_path,
                   const std::optional<std::string>& address, IPrinter& normal_printer, IPrinter& warning_printer,
                   IPrinter& error_printer, IPrinter& debug_printer) {
    // The unexpanded command is kept because both forms are printed below.
    const std::string command = config.custom_launch_command();
    std::string expanded = command;
    // An absent value leaves its placeholder in the text as it stands.
    if (file_path) replace_all(expanded, "$p", file_path->string());
    if (address) replace_all(expanded, "$u", *address);
    normal_printer.writeln("Launching: " + command);
    normal_printer.writeln("Expanded: " + expanded);
    debug_printer.writeln();

    std::vector<std::string> arguments;
    try {
        // The split comes before the choice of mode, so a command with an unclosed quote is
        // refused in shell mode too, although the shell is given the whole text and not these
        // words.
        arguments = split_shell_words(expanded);
    } catch (const ShellWordsError& failure) {
        error_printer.writeln(std::string("Failed to parse custom launch command: ") + failure.what());
        return;
    }

    int exit_code = 0;
    try {
        if (config.custom_launch_as_shell()) {
            debug_printer.writeln("Running as a shell command");
            exit_code = run_shell_command(expanded);
        } else {
            debug_printer.writeln("Running as an executable command");
            for (std::size_t index = 0; index < arguments.size(); ++index) {
                debug_printer.writeln("Arg " + std::to_string(index) + ": " + in_quotes(arguments[index]));
            }
            // A command of nothing but blanks splits without an error into no words, so it has to
            // be caught here before a program is started.
            if (arguments.empty()) {
                error_printer.writeln("Failed to parse custom launch command: no program given");
                return;
            }
            // Waiting here blocks the caller until the program ends.
            exit_code = spawn_program(arguments).wait();
        }
    } catch (const std::system_error& failure) {
        error_printer.writeln("Failed to run custom launch command: " + failure.code().message());
        return;
    }
    // Only a non-zero exit code is worth a warning; zero goes to the debug printer.
    const std::string exit_line = "Execution returned with exit code " + std::to_string(exit_code);
    (exit_code != 0 ? warning_printer : debug_printer).writeln(exit_line);
}

}  // namespace

std::string_view default_handler_program(Platform platform) {
    switch (platform) {
        case Platform::LINUX:
            return "xdg-open";
        case Platform::MACOS:
            return "open";
        case Platform::WINDOWS:
        case Platform::UNKNOWN:
            break;
    }
    return {};
}

void launch(const ILaunchConfig& config, const std::optional<std::filesystem::path>& file_path,
            const std::optional<std::string>& address, IPrinter& normal_printer, IPrinter& warning_printer,
            IPrinter& error_printer, IPrinter& debug_printer, std::string_view handler_program) {
    switch (config.launch_option()) {
        case LaunchOption::NONE:
            return;
        case LaunchOption::DEFAULT:
            // The browser gets a single target, and the file wins when both are given. With
            // neither, nothing is opened or printed. The custom route below receives both, as its
            // command may use either or both placeholders.
            if (file_path) {
                launch_default(file_path->string(), normal_printer, error_printer, handler_program);
            } else if (address) {
                launch_default(*address, normal_printer, error_printer, handler_program);
            }
            return;
        case LaunchOption::CUSTOM:
            launch_custom(config, file_path, address, normal_printer, warning_printer, error_printer, debug_printer);
            return;
    }
}

}  // namespace torvix

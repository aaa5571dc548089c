/*
 * Answers questions about the terminal, prepares the standard streams and fetches the arguments as
 * UTF-8, all through the Windows API. A stream counts as a terminal when its handle has a console
 * mode, which files and pipes lack; prepare_standard_streams relies on the same test to leave
 * redirected streams without a mode change.
 */
#include "common/system/console.hpp"

#include <fcntl.h>
#include <io.h>

#include <cstdio>

#include "common/system/windows/windows_api.hpp"

namespace torvix {

namespace {

HANDLE handle_of(StandardStream stream) {
    return ::GetStdHandle(stream == StandardStream::STANDARD_OUTPUT ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
}

}  // namespace

bool is_terminal(StandardStream stream) {
    DWORD mode = 0;
    return ::GetConsoleMode(handle_of(stream), &mode) != 0;
}

int terminal_columns() {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (::GetConsoleScreenBufferInfo(handle_of(StandardStream::STANDARD_ERROR), &info)) {
        // Both window edges are inclusive: Left 0 and Right 119 make 120 columns.
        const int columns = info.srWindow.Right - info.srWindow.Left + 1;
        if (columns > 0) return columns;
    }
    return 80;
}

void prepare_standard_streams() {
    ::SetConsoleOutputCP(CP_UTF8);
    for (const StandardStream stream : {StandardStream::STANDARD_OUTPUT, StandardStream::STANDARD_ERROR}) {
        DWORD mode = 0;
        const HANDLE handle = handle_of(stream);
        // The new flag is added to the current mode, so the settings already there survive.
        if (::GetConsoleMode(handle, &mode)) ::SetConsoleMode(handle, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING);
    }
    // Text mode would write every "\n" as "\r\n".
    ::_setmode(::_fileno(stdout), _O_BINARY);
    ::_setmode(::_fileno(stderr), _O_BINARY);
}

std::vector<std::string> command_line_arguments(int argc, char** argv) {
    // The narrow arguments are in the system's code page; the wide command line holds every name.
    int count = 0;
    wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    // The fallback also leaves out the program name; the test on `argc` keeps `argv + 1` from
    // passing the end when there are no arguments.
    if (wide == nullptr) return argc <= 1 ? std::vector<std::string>{} : std::vector<std::string>(argv + 1, argv + argc);
    std::vector<std::string> arguments;
    for (int index = 1; index < count; ++index) arguments.push_back(windows::utf8_of_wide(wide[index]));
    ::LocalFree(wide);
    return arguments;
}

}  // namespace torvix

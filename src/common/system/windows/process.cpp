/*
 * Starts, waits for and looks up processes. create_process checks the arguments, joins them into a
 * command line and closes the thread handle; spawn_program, start_detached_process and
 * replace_process_image build on it, while run_shell_command writes its own command line for the
 * shell. A ChildProcess owns the process handle, with -1 for none, until wait() or let_go() gives
 * it up. Failures come back as exceptions, error codes or message texts, depending on the
 * function.
 */
#include "common/system/process.hpp"


#include <algorithm>
#include <cstdlib>
#include <limits>
#include <thread>
#include <utility>

#include "common/system/windows/windows_api.hpp"

namespace torvix {

namespace {

HANDLE handle_of(std::intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

// The command line ends at its first null, so an argument holding one would lose its tail and the
// arguments after it.
bool has_null_byte(const std::vector<std::string>& arguments) {
    return std::any_of(arguments.begin(), arguments.end(),
                       [](const std::string& argument) { return argument.find('\0') != std::string::npos; });
}

// Starts the program (searched for as CreateProcess does when `program` is empty); the
// process information, or the error.
std::optional<PROCESS_INFORMATION> create_process(const std::wstring& program, const std::vector<std::string>& arguments,
                                                  DWORD flags, std::error_code& error) {
    if (arguments.empty() || has_null_byte(arguments)) {
        error = std::make_error_code(std::errc::invalid_argument);
        return std::nullopt;
    }
    // CreateProcessW may write into the command line.
    std::wstring command_line = windows::command_line_of(arguments);
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    if (!::CreateProcessW(program.empty() ? nullptr : program.c_str(), command_line.data(), nullptr, nullptr, FALSE,
                          flags | CREATE_UNICODE_ENVIRONMENT, nullptr, nullptr, &startup, &process)) {
        error = windows::last_error();
        return std::nullopt;
    }
    ::CloseHandle(process.hThread);
    // The caller now owns hProcess and must close it.
    return process;
}

int exit_code_after_wait(HANDLE process) {
    if (::WaitForSingleObject(process, INFINITE) != WAIT_OBJECT_0) {
        throw std::system_error(windows::last_error(), "wait for process");
    }
    DWORD code = 0;
    if (!::GetExitCodeProcess(process, &code)) throw std::system_error(windows::last_error(), "process exit code");
    // Codes above the int range turn negative: 0xC0000005 becomes -1073741819.
    return static_cast<int>(code);
}

}  // namespace

ProcessId current_process_id() { return static_cast<ProcessId>(::GetCurrentProcessId()); }

bool process_exists(ProcessId pid) {
    // Windows process ids have 32 bits; without the check the cast would cut 4294967300 to 4 and
    // look up another process.
    if (pid <= 0 || pid > std::numeric_limits<DWORD>::max()) return false;
    const HANDLE process = ::OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(pid));
    // A process we may not open still exists.
    if (process == nullptr) return ::GetLastError() == ERROR_ACCESS_DENIED;
    // An ended process lives on as an object while handles to it are open.
    const bool running = ::WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
    ::CloseHandle(process);
    return running;
}

std::filesystem::path executable_path() {
    std::wstring buffer(MAX_PATH, L'\0');
    while (true) {
        const DWORD size = ::GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (size == 0) return {};
        // A path that does not fit fills the buffer and returns its full size, so only a smaller
        // result is complete. The buffer grows from 260 to 520, 1040 and so on.
        if (size < buffer.size()) {
            buffer.resize(size);
            return std::filesystem::path(buffer);
        }
        buffer.resize(buffer.size() * 2);
    }
}

ChildProcess::ChildProcess(ChildProcess&& other) noexcept
    : id_(std::exchange(other.id_, 0)), handle_(std::exchange(other.handle_, -1)) {}

ChildProcess::~ChildProcess() {
    if (handle_ != -1) ::CloseHandle(handle_of(handle_));
}

// Takes the handle out first, so that the destructor does not close it again, whether this returns
// or throws. Call it at most once, and not after let_go().
int ChildProcess::wait() {
    const HANDLE process = handle_of(std::exchange(handle_, -1));
    try {
        const int code = exit_code_after_wait(process);
        ::CloseHandle(process);
        return code;
    } catch (...) {
        ::CloseHandle(process);
        throw;
    }
}

// A Windows process leaves nothing to collect: closing the handle is all.
void ChildProcess::let_go() {
    if (handle_ != -1) ::CloseHandle(handle_of(std::exchange(handle_, -1)));
}

ChildProcess spawn_program(const std::vector<std::string>& arguments) {
    std::error_code error;
    const auto process = create_process({}, arguments, 0, error);
    if (!process) throw std::system_error(error, arguments.empty() ? std::string("no program") : arguments.front());
    return ChildProcess(process->dwProcessId, reinterpret_cast<std::intptr_t>(process->hProcess));
}

// With cmd.exe as the shell, the command dir "a b" becomes "cmd.exe" /d /s /c "dir "a b"", where
// /d skips the AutoRun commands from the registry. Waits for the shell to end and returns its exit
// code; throws when it cannot start.
int run_shell_command(const std::string& command) {
    const char* comspec = std::getenv("ComSpec");
    const std::string shell = comspec != nullptr && *comspec != '\0' ? comspec : "cmd.exe";
    // "/s /c" with the command in one pair of quotes: cmd.exe drops those quotes and runs the
    // rest exactly as written.
    std::wstring command_line = L"\"" + windows::wide_of(shell) + L"\" /d /s /c \"" + windows::wide_of(command) + L"\"";
    if (command.find('\0') != std::string::npos) {
        throw std::system_error(std::make_error_code(std::errc::invalid_argument), shell);
    }
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    if (!::CreateProcessW(windows::wide_of(shell).c_str(), command_line.data(), nullptr, nullptr, FALSE,
                          CREATE_UNICODE_ENVIRONMENT, nullptr, nullptr, &startup, &process)) {
        throw std::system_error(windows::last_error(), shell);
    }
    ::CloseHandle(process.hThread);
    return ChildProcess(process.dwProcessId, reinterpret_cast<std::intptr_t>(process.hProcess)).wait();
}

// Returns nothing on success and the error text on failure. The new console and process group keep
// a Ctrl+C typed for this process from reaching the child, and the handle is closed because nobody
// waits on it.
std::optional<std::string> start_detached_process(const std::filesystem::path& program,
                                                  const std::vector<std::string>& arguments) {
    std::error_code error;
    const auto process =
        create_process(program.native(), arguments, CREATE_NEW_PROCESS_GROUP | CREATE_NEW_CONSOLE, error);
    if (!process) return error.message();
    ::CloseHandle(process->hProcess);
    return std::nullopt;
}

// Returns only when the program cannot be started; otherwise this process waits for it and then
// exits.
std::string replace_process_image(const std::filesystem::path& program, const std::vector<std::string>& arguments) {
    std::error_code error;
    const auto process = create_process(program.native(), arguments, 0, error);
    if (!process) return error.message();
    // The new program stands in for this process: its exit code becomes this one's.
    int code = 1;
    // If waiting fails the program has already been started, so no error text is returned and the
    // exit code stays 1.
    try {
        code = exit_code_after_wait(process->hProcess);
    } catch (const std::system_error&) {
    }
    ::ExitProcess(static_cast<UINT>(code));
}

// A given handler gets the target as a single argument and is not waited for; without one the
// shell picks the program registered for the target. An empty code means success.
std::error_code open_in_default_browser(const std::string& target, const std::string& handler_program) {
    if (!handler_program.empty()) {
        try {
            spawn_program({handler_program, target}).let_go();
        } catch (const std::system_error& failure) {
            return failure.code();
        }
        return {};
    }
    if (target.find('\0') != std::string::npos) return std::make_error_code(std::errc::invalid_argument);
    const auto result = reinterpret_cast<std::intptr_t>(
        ::ShellExecuteW(nullptr, L"open", windows::wide_of(target).c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    // ShellExecuteW reports success by a value above 32; smaller ones are error numbers, such as 5
    // for access denied.
    if (result > 32) return {};
    switch (result) {
        case SE_ERR_NOASSOC:
        case SE_ERR_ASSOCINCOMPLETE:
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND: return std::make_error_code(std::errc::no_such_file_or_directory);
        default: return windows::error_code_of(static_cast<DWORD>(result));
    }
}

}  // namespace torvix

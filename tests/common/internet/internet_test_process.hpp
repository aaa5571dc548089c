#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace torvix::internet_test {

// A directory of its own under the system's temporary directory, removed with everything in it.
class TemporaryDirectory {
public:
    TemporaryDirectory();
    ~TemporaryDirectory();
    TemporaryDirectory(const TemporaryDirectory&) = delete;
    TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;

    [[nodiscard]] const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Runs a program to its end with its output going to `output_file`; returns its exit status.
int run_program(const std::vector<std::string>& arguments, const std::filesystem::path& output_file);

// A program running beside the test, whose standard output the test reads (its error output
// goes to `error_file`, so that nothing fills a pipe that nobody reads). It is killed when this
// object goes, and also if the test process dies first.
class ChildProcess {
public:
    ChildProcess(const std::vector<std::string>& arguments, const std::filesystem::path& error_file);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // The next line of output, or nothing when the program ends or is silent for `timeout`.
    std::optional<std::string> read_line(std::chrono::milliseconds timeout);

private:
    pid_t pid_ = -1;
    int output_fd_ = -1;
    std::string pending_output_;
};

}  // namespace torvix::internet_test

// Runs a fuzz target over saved inputs without the fuzzing engine, so that the ordinary
// sanitizer build keeps every target compiling and every saved input passing:
//
//   torvix_fuzz_NAME [--timeout=SECONDS] [--rss-limit-mb=MB] DIR_OR_FILE...
//
// Each regular file (those of a directory in name order) is passed once to
// LLVMFuzzerTestOneInput. An input that runs too long or makes the process too large ends the
// run with a message naming it, as the fuzzing engine would; a sanitizer finding or a failed
// check aborts with the input named just before.

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

struct ReplayOptions {
    int timeout_seconds = 60;
    long rss_limit_mb = 2048;
    std::vector<std::filesystem::path> inputs;
};

long resident_megabytes() {
    std::ifstream statm("/proc/self/statm");
    long total_pages = 0;
    long resident_pages = 0;
    if (!(statm >> total_pages >> resident_pages)) return 0;
    return resident_pages * (sysconf(_SC_PAGESIZE) / 1024) / 1024;
}

// Watches the input being run from a thread of its own.
class Watchdog {
public:
    explicit Watchdog(const ReplayOptions& options) : options_(options), thread_([this] { watch(); }) {}
    ~Watchdog() {
        stopping_ = true;
        thread_.join();
    }
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

    void start(const std::filesystem::path& input) {
        const std::lock_guard lock(mutex_);
        input_ = input.string();
        started_ = std::chrono::steady_clock::now();
        running_ = true;
    }
    void stop() {
        const std::lock_guard lock(mutex_);
        running_ = false;
    }

private:
    void watch() {
        while (!stopping_) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            const std::lock_guard lock(mutex_);
            if (!running_) continue;
            const auto elapsed = std::chrono::steady_clock::now() - started_;
            if (elapsed > std::chrono::seconds(options_.timeout_seconds)) {
                give_up("timeout after " + std::to_string(options_.timeout_seconds) + " s");
            }
            const long resident = resident_megabytes();
            if (resident > options_.rss_limit_mb) {
                give_up("out of memory: " + std::to_string(resident) + " MB resident, limit " +
                        std::to_string(options_.rss_limit_mb) + " MB");
            }
        }
    }

    [[noreturn]] void give_up(const std::string& reason) const {
        std::fprintf(stderr, "replay: %s on %s\n", reason.c_str(), input_.c_str());
        std::fflush(stderr);
        std::_Exit(1);
    }

    const ReplayOptions& options_;
    std::mutex mutex_;
    std::string input_;
    std::chrono::steady_clock::time_point started_;
    bool running_ = false;
    std::atomic<bool> stopping_{false};
    std::thread thread_;
};

bool parse_options(int argc, char** argv, ReplayOptions& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument.starts_with("--timeout=")) {
            options.timeout_seconds = std::atoi(argument.substr(10).data());
        } else if (argument.starts_with("--rss-limit-mb=")) {
            options.rss_limit_mb = std::atol(argument.substr(15).data());
        } else if (argument.starts_with("-")) {
            std::fprintf(stderr, "replay: unknown option %s\n", argv[i]);
            return false;
        } else {
            options.inputs.emplace_back(argument);
        }
    }
    if (options.timeout_seconds <= 0 || options.rss_limit_mb <= 0) {
        std::fprintf(stderr, "replay: the limits must be positive\n");
        return false;
    }
    return true;
}

// The regular files named, with those of each directory in name order. A missing directory
// holds no inputs (a target may have no saved regressions yet).
std::vector<std::filesystem::path> input_files(const std::vector<std::filesystem::path>& inputs) {
    std::vector<std::filesystem::path> files;
    for (const auto& input : inputs) {
        if (std::filesystem::is_directory(input)) {
            std::vector<std::filesystem::path> in_directory;
            for (const auto& entry : std::filesystem::directory_iterator(input)) {
                if (entry.is_regular_file()) in_directory.push_back(entry.path());
            }
            std::sort(in_directory.begin(), in_directory.end());
            files.insert(files.end(), in_directory.begin(), in_directory.end());
        } else if (std::filesystem::is_regular_file(input)) {
            files.push_back(input);
        } else if (std::filesystem::exists(input)) {
            std::fprintf(stderr, "replay: %s is neither a file nor a directory\n", input.c_str());
        }
    }
    return files;
}

}  // namespace

int main(int argc, char** argv) {
    ReplayOptions options;
    if (!parse_options(argc, argv, options)) return 2;
    const std::vector<std::filesystem::path> files = input_files(options.inputs);
    Watchdog watchdog(options);
    for (const auto& file : files) {
        std::ifstream in(file, std::ios::binary);
        const std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        if (!in.good() && !in.eof()) {
            std::fprintf(stderr, "replay: cannot read %s\n", file.c_str());
            return 2;
        }
        std::fprintf(stderr, "replay: %s (%zu bytes)\n", file.c_str(), bytes.size());
        // A copy of exactly the input's size, so that reading past its end is caught.
        const auto data = std::make_unique<std::uint8_t[]>(bytes.size());
        std::copy(bytes.begin(), bytes.end(), data.get());
        watchdog.start(file);
        LLVMFuzzerTestOneInput(data.get(), bytes.size());
        watchdog.stop();
    }
    std::fprintf(stderr, "replay: %zu inputs passed\n", files.size());
    return 0;
}

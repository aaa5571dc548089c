// torvix-bench: measures the program's heavy steps on a catalogue and reports JSON on stdout.
// Each mode is one entry of MODES; add a function and an entry to add a mode.
#include <chrono>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "client/database/tease_database_loader.hpp"
#include "client/database/thumbnail_database.hpp"
#include "common/output/print/capturing_printer.hpp"
#include "common/util/json_text.hpp"

namespace {

using namespace torvix;

// Collects the loaders' log lines instead of showing them.
class BenchProgressDisplay : public IProgressDisplay {
public:
    void set_subtitle_text(std::string_view) override {}
    void set_action_text(std::string_view) override {}
    void set_activity_category(std::string_view) override {}
    void set_activity_text(std::string_view) override {}
    void set_progress_percentage(int) override {}
    IPrinter& normal_printer() override { return normal; }
    IPrinter& warning_printer() override { return errors; }
    IPrinter& error_printer() override { return errors; }
    void prompt_on_exit(bool) override {}
    void print_warning_and_prompt_on_exit(std::string_view message) override { errors.writeln(message); }
    void print_fatal_and_prompt_on_exit(std::string_view message) override { errors.writeln(message); }
    void enter_scope() override {}
    void leave_scope() override {}

    CapturingPrinter normal;
    CapturingPrinter errors;
};

// The peak resident memory of this process, from the kernel's high-water mark.
std::int64_t peak_resident_bytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmHWM:", 0) == 0) return std::stoll(line.substr(6)) * 1024;
    }
    return -1;
}

// Turns timed lines ("  Unpack   : 1.234s") into {"unpack": 1.234, ...}.
OrderedJson phase_seconds(const std::string& log) {
    OrderedJson phases = OrderedJson::object();
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);) {
        const auto colon = line.rfind(": ");
        if (colon == std::string::npos || line.size() < colon + 3 || line.back() != 's') continue;
        std::string label = line.substr(0, colon);
        label.erase(0, label.find_first_not_of(' '));
        label.erase(label.find_last_not_of(' ') + 1);
        for (char& c : label) c = c == ' ' ? '_' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (label == "load_completed") label = "total";
        // Thumbnails unpack twice (index, images); keep both.
        if (phases.contains(label)) label += "_2";
        phases[label] = std::stod(line.substr(colon + 2, line.size() - colon - 3));
    }
    return phases;
}

double seconds_since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

int run_load(const std::vector<std::string>& arguments) {
    std::filesystem::path data_dir;
    for (std::size_t i = 0; i + 1 < arguments.size(); i += 2) {
        if (arguments[i] == "--data-dir") data_dir = arguments[i + 1];
    }
    if (data_dir.empty()) {
        std::cerr << "Usage: torvix-bench load --data-dir DIR\n";
        return 1;
    }
    const PercentageSlice slice(0, 100, [](int) {});

    BenchProgressDisplay tease_display;
    auto start = std::chrono::steady_clock::now();
    const std::vector<Tease> teases = load_teases_from_database_file(data_dir / "torvix-teases.dat", tease_display, slice);
    const double tease_seconds = seconds_since(start);
    const std::int64_t peak_after_teases = peak_resident_bytes();

    BenchProgressDisplay thumbnail_display;
    start = std::chrono::steady_clock::now();
    const ThumbnailDatabase thumbnails =
        load_thumbnail_database(data_dir / "torvix-thumbs.dat", thumbnail_display, slice);
    const double thumbnail_seconds = seconds_since(start);

    std::int64_t pages = 0;
    std::int64_t page_text_bytes = 0;
    for (const Tease& tease : teases) {
        pages += static_cast<std::int64_t>(tease.list_of_pages().size());
        for (const TeasePage& page : tease.list_of_pages()) page_text_bytes += static_cast<std::int64_t>(page.text.size());
    }

    OrderedJson report;
    report["mode"] = "load";
    report["dataDir"] = data_dir.string();
    report["teases"] = {{"count", teases.size()},
                        {"pages", pages},
                        {"pageTextBytes", page_text_bytes},
                        {"seconds", tease_seconds},
                        {"phases", phase_seconds(tease_display.normal.text())},
                        {"errors", tease_display.errors.text()},
                        {"peakResidentBytesAfter", peak_after_teases}};
    report["thumbnails"] = {{"count", thumbnails.number_of_thumbnails()},
                            {"seconds", thumbnail_seconds},
                            {"phases", phase_seconds(thumbnail_display.normal.text())},
                            {"errors", thumbnail_display.errors.text()}};
    report["peakResidentBytes"] = peak_resident_bytes();
    std::cout << report.dump(4) << "\n";
    return tease_display.errors.text().empty() && thumbnail_display.errors.text().empty() ? 0 : 1;
}

struct Mode {
    std::string_view name;
    std::string_view usage;
    int (*run)(const std::vector<std::string>& arguments);
};

constexpr Mode MODES[] = {
    {"load", "load --data-dir DIR   load both data files; times per phase and peak memory", run_load},
};

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    for (const Mode& candidate : MODES) {
        if (candidate.name == mode) return candidate.run(std::vector<std::string>(argv + 2, argv + argc));
    }
    std::cerr << "Usage: torvix-bench MODE [options]\nModes:\n";
    for (const Mode& candidate : MODES) std::cerr << "  " << candidate.usage << "\n";
    return 1;
}

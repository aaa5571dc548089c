// An update from the running desktop application, driven as a user drives it: the real
// executable of an installation of release 1.0 on a private X server, its toolbar's "Update"
// and the update dialog's "Update" clicked through the X test extension, then the restart
// through the temporary copy into release 1.1.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <thread>

#include "build_settings.hpp"
#include "client/startup/desktop_release_fixture.hpp"
#include "client/updater/updater_test_support.hpp"
#include "support/x11_input.hpp"
#include "support/x11_session.hpp"

namespace torvix {
namespace {

using updater_test::file_text;
using updater_test::LocalInstallation;
using updater_test::Release;
using updater_test::ScratchDirectory;

constexpr auto POLL_INTERVAL = std::chrono::milliseconds(200);
// Generous: ASan builds start slowly, and the check hashes the whole installation.
constexpr auto STEP_LIMIT = std::chrono::minutes(2);
constexpr auto RUN_LIMIT = std::chrono::minutes(3);
// A button's face is at least this many pixels across and down.
constexpr int MIN_FACE_RUN = 8;
// The toolbar's buttons reach the window's right edge; this column crosses them beside their texts.
constexpr int TOOLBAR_PROBE_FROM_RIGHT = 6;
// How far up from the dialog's bottom edge its row of buttons is looked for.
constexpr int BUTTON_ROW_SEARCH_HEIGHT = 80;

struct Run {
    int begin = 0;
    int end = 0;
    [[nodiscard]] int middle() const { return (begin + end) / 2; }
};

// The stretches of `colour`, at least MIN_FACE_RUN long, among `count` pixels read by `pixel`.
template <typename Pixel>
std::vector<Run> runs_of(std::uint32_t colour, int count, Pixel pixel) {
    std::vector<Run> runs;
    for (int at = 0; at < count;) {
        int end = at;
        while (end < count && pixel(end) == colour) ++end;
        if (end - at >= MIN_FACE_RUN) runs.push_back({at, end});
        at = std::max(end, at + 1);
    }
    return runs;
}

template <typename Found>
auto wait_for(Found found) -> decltype(found()) {
    const auto give_up = std::chrono::steady_clock::now() + STEP_LIMIT;
    while (std::chrono::steady_clock::now() < give_up) {
        if (auto result = found()) return result;
        std::this_thread::sleep_for(POLL_INTERVAL);
    }
    return {};
}

std::optional<x11_test::TopLevelWindow> window_of(const std::string& display, x11_test::WindowKind kind,
                                                  const std::string& title) {
    for (const auto& window : x11_test::mapped_windows(display))
        if (window.kind == kind && window.title == title) return window;
    return std::nullopt;
}

bool is_mapped(const std::string& display, unsigned id) {
    const auto windows = x11_test::mapped_windows(display);
    return std::ranges::any_of(windows, [id](const auto& window) { return window.id == id; });
}

// A button to click: its centre on the screen, and the colour of its face.
struct ButtonSpot {
    int root_x = 0;
    int root_y = 0;
    std::uint32_t face = 0;
};

// The toolbar stacks "About", "Update", "Stats" and "Config" in the main window's top right
// corner, each button a face inside a border; the second face down the probe column is "Update".
std::optional<ButtonSpot> toolbar_update_button(const x11_test::WindowImage& image) {
    const int x = image.width - TOOLBAR_PROBE_FROM_RIGHT;
    if (x < 0 || image.height < 2) return std::nullopt;
    // Just inside About's top border.
    const std::uint32_t face = image.at(x, 1);
    const auto runs = runs_of(face, image.height, [&](int y) { return image.at(x, y); });
    if (runs.size() < 4 || runs[0].begin > 2) return std::nullopt;
    return ButtonSpot{image.root_x + x - TOOLBAR_PROBE_FROM_RIGHT, image.root_y + runs[1].middle(), face};
}

// The dialog's buttons stand in one row at its bottom, "Cancel" then "Update", the latter shown
// only once an update is planned: two faces across the lowest row that has any.
std::optional<ButtonSpot> dialog_update_button(const x11_test::WindowImage& image, std::uint32_t face) {
    for (int y = image.height - 1; y >= std::max(0, image.height - BUTTON_ROW_SEARCH_HEIGHT); --y) {
        const auto runs = runs_of(face, image.width, [&](int x) { return image.at(x, y); });
        if (runs.empty()) continue;
        if (runs.size() != 2) return std::nullopt;
        // Up the face's left edge, where no text is, to the button's top border.
        const int x = runs[1].begin + 1;
        int top = y;
        while (top > 0 && image.at(x, top - 1) == face) --top;
        return ButtonSpot{image.root_x + runs[1].middle(), image.root_y + (top + y) / 2, face};
    }
    return std::nullopt;
}

std::optional<ButtonSpot> spot_in(const std::string& display, unsigned window,
                                  const std::function<std::optional<ButtonSpot>(const x11_test::WindowImage&)>& find) {
    const auto image = x11_test::capture_window(display, window);
    return image ? find(*image) : std::nullopt;
}

void replace_all(std::string& text, const std::string& from, const std::string& to) {
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

OrderedJson manifest_of(const std::string& version, const std::vector<std::string>& core_files) {
    return updater_test::local_manifest_json(
        LocalInstallation{"main", version, core_files, {{1, "user-config.json"}, {2, "user-variables.json"}}});
}

TEST(DesktopUpdate, UpdateClickedInTheRunningApplicationRestartsIntoTheNewReleaseAndKeepsTheUserFiles) {
    const x11_test::XvfbServer x_server;
    const std::string& display = x_server.display();
    ASSERT_FALSE(display.empty()) << "Xvfb did not start";
    const ScratchDirectory scratch;
    const std::filesystem::path install = scratch / "install";

    const auto [application_1_0, application_1_1] = updater_test::desktop_applications();
    ASSERT_FALSE(application_1_0.empty());
    const std::string launcher(updater_test::DESKTOP_LAUNCHER);
    const std::map<int, std::string> config_files{{1, "user-config.json"}, {2, "user-variables.json"}};
    const std::vector<std::string> files_1_0{"torvix", "launch.sh", "torvix-manifest.ver", "data.txt", "old.txt"};
    const std::vector<std::string> files_1_1{"torvix", "launch.sh", "torvix-manifest.ver", "data.txt", "extra/new.txt"};
    // The local manifest is a core file of its release, so the update replaces it with the new one.
    const Release release_1_0{"1.0.0",
                              {{"torvix", application_1_0, true},
                               {"launch.sh", launcher, true},
                               {"torvix-manifest.ver", manifest_of("1.0.0", files_1_0).dump(4)},
                               {"data.txt", "data 1.0"},
                               {"old.txt", "old"}},
                              config_files,
                              {{"linux", "launch.sh"}}};
    const Release release_1_1{"1.1.0",
                              {{"torvix", application_1_1, true},
                               {"launch.sh", launcher, true},
                               {"torvix-manifest.ver", manifest_of("1.1.0", files_1_1).dump(4)},
                               {"data.txt", "data 1.1"},
                               {"extra/new.txt", "new"}},
                              config_files,
                              {{"linux", "launch.sh"}}};
    updater_test::install_release(install, release_1_0);
    const std::string directory_url = updater_test::publish_releases(scratch / "server", {release_1_0, release_1_1});

    // The user's settings as the application saves them on a first start, pointed at the
    // update directory; and the user's variables.
    const pid_t first = x11_test::start_application(display, install.string(), "./torvix --no-load --startup-quit",
                                                    (scratch / "first.log").string());
    ASSERT_EQ(x11_test::drive_application(first, display, RUN_LIMIT).exit_code, 0) << file_text(scratch / "first.log");
    std::string settings = file_text(install / "user-config.json");
    ASSERT_NE(settings.find(build_settings::UPDATE_DIRECTORY_URL), std::string::npos) << settings;
    replace_all(settings, build_settings::UPDATE_DIRECTORY_URL, directory_url);
    const std::string variables = "{\n    \"favourites\": \"author:Alice | author:Bob\"\n}\n";
    scratch.write("install/user-config.json", settings);
    scratch.write("install/user-variables.json", variables);

    const std::filesystem::path log_file = scratch / "update.log";
    const pid_t pid = x11_test::start_application(display, install.string(), "./torvix --no-load", log_file.string());
    const auto log = [&] { return file_text(log_file); };
    const auto end_run = [&] {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    };

    // The toolbar is found once the main window is on screen and painted.
    const auto main_window = wait_for([&] { return window_of(display, x11_test::WindowKind::NORMAL, "Torvix"); });
    if (!main_window) end_run();
    ASSERT_TRUE(main_window) << log();
    const auto toolbar_button = wait_for([&] { return spot_in(display, main_window->id, toolbar_update_button); });
    if (!toolbar_button) end_run();
    ASSERT_TRUE(toolbar_button) << log();
    ASSERT_TRUE(x11_test::click_at(display, toolbar_button->root_x, toolbar_button->root_y)) << "no X test extension";

    // Its Update button shows once the check has planned the update to 1.1.
    const auto dialog = wait_for([&] { return window_of(display, x11_test::WindowKind::DIALOG, "Update"); });
    if (!dialog) end_run();
    ASSERT_TRUE(dialog) << log();
    const auto update_button = wait_for([&] {
        return spot_in(display, dialog->id,
                       [&](const auto& image) { return dialog_update_button(image, toolbar_button->face); });
    });
    if (!update_button) end_run();
    ASSERT_TRUE(update_button) << log();
    ASSERT_TRUE(x11_test::click_at(display, update_button->root_x, update_button->root_y));

    // The prepared update closes the main window by itself; only then may the windows of the
    // restart be closed as a user would close them.
    const bool closed = wait_for([&] { return !is_mapped(display, main_window->id); });
    if (!closed) end_run();
    ASSERT_TRUE(closed) << log();
    const x11_test::DrivenRun run = x11_test::drive_application(pid, display, RUN_LIMIT);
    EXPECT_EQ(run.exit_code, 0) << log();
    // The new application's main window.
    EXPECT_EQ(run.main_windows_seen, std::vector<std::string>{"Torvix"}) << log();

    // Compared whole, not printed: the application is large.
    for (const auto& file : release_1_1.core_files)
        EXPECT_TRUE(file_text(install / file.filename) == file.content) << file.filename;
    EXPECT_FALSE(std::filesystem::exists(install / "old.txt"));
    EXPECT_EQ(file_text(install / "user-config.json"), settings);
    EXPECT_EQ(file_text(install / "user-variables.json"), variables);
    // The dialog planned from the installation's manifest; the new application loaded the new one.
    EXPECT_TRUE(updater_test::contains_in_order(
        updater_test::lines_of(log()),
        {"1.0.0, 2024-01-01", "Restarting application to perform update...", "Emplacing files",
         "Restarting application to complete update...", "Launching POSIX './launch.sh'", "1.1.0, 2024-01-01"}))
        << log();
}

}  // namespace
}  // namespace torvix

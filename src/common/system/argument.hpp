#pragma once

#include <string_view>

namespace torvix {

// The switches of the application's command line. One process of the application starts the
// next with them during an update, so they sit below both the start-up phase and the updater.
struct Argument {
    static constexpr std::string_view NO_LOAD = "--no-load";
    static constexpr std::string_view STARTUP_PAUSE = "--startup-pause";
    static constexpr std::string_view STARTUP_QUIT = "--startup-quit";
    static constexpr std::string_view WAIT_PID = "--wait-pid";
    static constexpr std::string_view PERFORM_UPDATE = "--perform-update";
    static constexpr std::string_view PURGE_TEMP_DIRECTORY = "--purge-temp-dir";
};

}  // namespace torvix

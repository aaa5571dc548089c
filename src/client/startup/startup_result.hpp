/*
 * Carries the outcome of start-up: exit code, whether to open the application, and any shutdown
 * action.
 */
#pragma once

#include <memory>

#include "client/updater/shutdown_action.hpp"

namespace torvix {

struct StartupResult {
    int exit_code = 0;
    bool run_main_application = false;
    std::unique_ptr<IShutdownAction> shutdown_action;
};

}  // namespace torvix

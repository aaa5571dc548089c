#include "client/startup/startup_update_steps.hpp"

#include "client/view/progress_display.hpp"

namespace torvix {

namespace {

// Until this build can update itself, the hand-over switches fail loudly instead of being
// skipped, so an update is never reported as done when it was not.
class UnavailableStartupUpdateSteps : public IStartupUpdateSteps {
public:
    bool purge_temp_directories(const std::vector<std::filesystem::path>&,
                                IProgressDisplay& progress_display) override {
        progress_display.print_fatal_and_prompt_on_exit("Updating is not available in this build");
        return false;
    }

    StartupResult perform_update(const std::filesystem::path&, IProgressDisplay& progress_display) override {
        progress_display.print_fatal_and_prompt_on_exit("Updating is not available in this build");
        return StartupResult{.exit_code = 1, .run_main_application = false, .shutdown_action = nullptr};
    }
};

}  // namespace

IStartupUpdateSteps& default_startup_update_steps() {
    static UnavailableStartupUpdateSteps steps;
    return steps;
}

}  // namespace torvix

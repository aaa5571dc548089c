// Performs the update of a sequence file as the application's start with --perform-update
// does, with nothing else around it, so that a test can end it from outside at any moment.
//
//   torvix_test_update_performer SEQUENCE_FILE

#include <iostream>

#include "client/startup/startup_update_steps.hpp"
#include "support/recording_progress_display.hpp"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: torvix_test_update_performer SEQUENCE_FILE\n";
        return 64;
    }
    torvix::testing::RecordingProgressDisplay display;
    const torvix::StartupResult result = torvix::default_startup_update_steps().perform_update(argv[1], display);
    std::cerr << display.fatal.text();
    return result.exit_code;
}

#pragma once

namespace torvix {

class IProgressDisplay;

// An action that ends the process, run once the application has closed; returns the exit code.
class IShutdownAction {
public:
    virtual ~IShutdownAction() = default;
    virtual int perform_action(IProgressDisplay& progress_display) = 0;
};

}  // namespace torvix

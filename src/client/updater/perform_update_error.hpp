#pragma once

#include <string>

#include "common/util/torvix_error.hpp"

namespace torvix {

// How a failed update left the installation.
enum class Restoration {
    NOT_NEEDED,  // the update failed before it changed anything
    RESTORED,    // every file it changed is back as it was
    FAILED,      // putting the files back failed too
};

// Why an update could not be performed, and what became of the files it had changed.
class PerformUpdateError : public TorvixError {
public:
    explicit PerformUpdateError(const std::string& message) : TorvixError(message) {}
    PerformUpdateError(const std::string& message, Restoration restoration, std::string restoration_detail)
        : TorvixError(message), restoration_(restoration), restoration_detail_(std::move(restoration_detail)) {}

    [[nodiscard]] Restoration restoration() const { return restoration_; }
    // Why the restoration failed; empty unless it did.
    [[nodiscard]] const std::string& restoration_detail() const { return restoration_detail_; }

private:
    Restoration restoration_ = Restoration::NOT_NEEDED;
    std::string restoration_detail_;
};

}  // namespace torvix

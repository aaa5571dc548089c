#pragma once

namespace torvix {

// Shows the busy cursor over the whole application for its lifetime, and restores the
// previous cursor however the scope is left.
class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

}  // namespace torvix

// The desktop application.
#include "client/view/gui/gui_entry.hpp"

#if defined(__SANITIZE_ADDRESS__)
// Sanitized builds: what the system's font and bus libraries keep until exit is theirs.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\nleak:libdbus-1\n"; }
#endif

int main(int argc, char** argv) { return torvix::run_gui_entry(argc, argv); }

#pragma once

#include <cstdint>
#include <filesystem>

namespace torvix {

using ProcessId = std::int64_t;

ProcessId current_process_id();

// Whether a process with this id exists (one we may not signal still exists).
bool process_exists(ProcessId pid);

// The path of the running executable.
std::filesystem::path executable_path();

}  // namespace torvix

#pragma once

#include <string>
#include <vector>

namespace torvix {

// torvix-bench plan: installs a release of many files in a scratch directory and times planning
// the update to the next release (every installed file hashed, every name checked), which
// changes some files, adds some and drops some. Prints JSON on stdout; returns the exit code.
[[nodiscard]] int run_update_plan_bench(const std::vector<std::string>& arguments);

}  // namespace torvix

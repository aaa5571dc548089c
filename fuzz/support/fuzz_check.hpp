#pragma once

#include <cstdio>
#include <cstdlib>
#include <span>
#include <string_view>

namespace torvix::fuzz {

// Stops the run the way a sanitizer finding does, so that the fuzzer keeps the input: a broken
// promise of the code under test counts as a crash even when nothing faults.
[[noreturn]] inline void fail(std::string_view what) {
    std::fprintf(stderr, "FUZZ CHECK FAILED: %.*s\n", static_cast<int>(what.size()), what.data());
    std::fflush(stderr);
    std::abort();
}

inline void require(bool condition, std::string_view what) {
    if (!condition) fail(what);
}

// Whether the line begins with one of the forms a loader writes its messages in.
inline bool starts_with_any(std::string_view line, std::span<const std::string_view> forms) {
    for (const std::string_view form : forms) {
        if (line.starts_with(form)) return true;
    }
    return false;
}

}  // namespace torvix::fuzz

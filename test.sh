#!/usr/bin/env bash
# Installs what the project needs, builds a Debug build with AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs every test; then cross-builds the core for Windows and
# runs its tests under Wine. Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")"

./scripts/install-deps.sh

build_dir=build/test
# Cache keys relative to the checkout and free of the build directory's path (debug builds
# would otherwise hash it), so a clean clone elsewhere reuses earlier object files.
export CCACHE_BASEDIR="$PWD"
export CCACHE_NOHASHDIR=1
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTORVIX_SANITIZE=ON -DTORVIX_BUILD_TESTS=ON >/dev/null
cmake --build "$build_dir" -j "$(nproc)"

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
(cd "$build_dir" && ctest --output-on-failure -j "$(nproc)" --timeout 600)

# The same core built for Windows, its tests run under Wine.
./scripts/windows/test-core.sh

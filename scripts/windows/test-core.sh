#!/usr/bin/env bash
# Cross-builds the core, torvix-cli and the core's tests for Windows and runs the tests under
# Wine. The libraries come from build-deps.sh (built once, then taken from its cache).
#
#   scripts/windows/test-core.sh [BUILD_DIR]       # default build/windows-test
set -euo pipefail
cd "$(dirname "$0")/../.."

deps=$(scripts/windows/build-deps.sh)
build_dir="${1:-build/windows-test}"
export CCACHE_BASEDIR="$PWD"
export CCACHE_NOHASHDIR=1
PKG_CONFIG_LIBDIR="$deps/lib/pkgconfig" cmake -S . -B "$build_dir" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$PWD/scripts/windows/toolchain-mingw.cmake" -DDEPS_PREFIX="$deps" \
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O1 -DNDEBUG" \
  -DTORVIX_BUILD_GUI=OFF -DTORVIX_BUILD_TESTS=ON -DTORVIX_JEMALLOC=OFF >/dev/null
cmake --build "$build_dir" -j "$(nproc)"

# A prefix of the build's own, made once (the first start of Wine takes a while).
export WINEPREFIX="$PWD/$build_dir/wine-prefix"
export WINEDEBUG=-all
[ -e "$WINEPREFIX/system.reg" ] || /usr/lib/wine/wine64 wineboot --init >/dev/null 2>&1 || true
cd "$build_dir"
ctest --output-on-failure -j "$(nproc)" --timeout 900

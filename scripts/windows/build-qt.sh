#!/usr/bin/env bash
# Cross-builds Qt 6 qtbase (Core, Gui, Widgets, Test and the Windows platform plugin) for 64-bit
# Windows from Debian's source package, with Debian's own Qt host tools (moc, rcc, uic), into a
# cache folder keyed by the version and the toolchain; prints the prefix:
#
#   scripts/windows/build-qt.sh
#
# Built once (about 55 minutes of processor time); later runs print the finished prefix at once.
# Needs the packages that build-deps.sh installs, and qt6-base-dev for the host tools.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"

pinned=qt6-base=6.4.2+dfsg-10

log() { echo "build-qt: $*" >&2; }

"$here/build-deps.sh" >/dev/null
cache_root="${TORVIX_WINDOWS_CACHE:-$HOME/.cache/torvix-windows}"
key=$( { echo "$pinned"; x86_64-w64-mingw32-g++-posix --version | head -n 1; cat "$0" "$here/toolchain-mingw.cmake"; } |
       sha256sum | cut -c1-16)
prefix="$cache_root/qt-$key"
if [ -e "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi

work="$cache_root/qt-work-$key"
rm -rf "$work" "$prefix"
mkdir -p "$work/src" "$work/build"
log "fetching $pinned"
(cd "$work/src" && apt-get source -qq "$pinned" >"$work/fetch.log" 2>&1) || {
  tail -n 20 "$work/fetch.log" >&2
  log "fetching failed"
  exit 1
}
source_dir=$(find "$work/src" -maxdepth 1 -mindepth 1 -type d -name "qt6-base-*" | head -n 1)

log "configuring (log: $work/build.log)"
# Debian's source leaves out wintab.h, so tablet events are off (OpenGL stays: the platform
# plugin of 6.4 does not build without it); what Torvix does not use is
# left out to keep the build short.
if ! nice -n 19 cmake -G Ninja -S "$source_dir" -B "$work/build" \
    -DCMAKE_TOOLCHAIN_FILE="$here/toolchain-mingw.cmake" -DDEPS_PREFIX="$prefix" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=ON \
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DFEATURE_tabletevent=OFF \
    -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF \
    -DFEATURE_printsupport=OFF -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF -DFEATURE_testlib=ON \
    >"$work/build.log" 2>&1; then
  tail -n 40 "$work/build.log" >&2
  log "configuring failed"
  exit 1
fi
log "building"
if ! nice -n 19 cmake --build "$work/build" -j "$(nproc)" >>"$work/build.log" 2>&1 ||
   ! cmake --install "$work/build" >>"$work/build.log" 2>&1; then
  tail -n 40 "$work/build.log" >&2
  log "building failed (log: $work/build.log)"
  exit 1
fi
touch "$prefix/.complete"
rm -rf "$work"
log "done"
echo "$prefix"

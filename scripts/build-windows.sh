#!/usr/bin/env bash
# Cross-builds Torvix for 64-bit Windows on Debian 12 and packages it:
#
#   scripts/build-windows.sh [--no-smoke-test]
#
# Builds (or takes from the cache) the Windows libraries and Qt (scripts/windows/build-deps.sh,
# build-qt.sh), builds torvix.exe, torvix-cli.exe and torvix-mkcatalogue.exe (Release) in
# build/windows/, writes the package folder build/windows/package/, checks it
# (scripts/windows/check-package.sh), zips it into build/windows/torvix-windows-x64.zip, and
# then runs the smoke test under Wine (scripts/windows/smoke-test.sh). As root it installs the
# Debian packages it needs; otherwise it says which are missing.
# TORVIX_JOBS sets the parallel compile jobs (default: the processors).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
started=$(date +%s)

smoke_test=1
for argument in "$@"; do
  case "$argument" in
    --no-smoke-test) smoke_test=0 ;;
    -h|--help) sed -n '2,13s/^# \{0,1\}//p' "$0"; exit 0 ;;
    *) echo "build-windows: unknown argument '$argument'" >&2; exit 2 ;;
  esac
done

log() { echo "build-windows: $*" >&2; }

# The Linux build's packages (the smoke test compares with the Linux torvix-cli, and Qt's host
# tools come from qt6-base-dev), then what packaging and the smoke test use.
"$root/scripts/install-deps.sh"
packages=(fonts-liberation2 wine64 xvfb xauth openbox xdotool imagemagick x11-utils zip python3)
missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null || true)
  [ "$status" = "installed" ] || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -ne 0 ]; then
    log "missing packages (${missing[*]}); run as root to install them"
    exit 1
  fi
  log "installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq >&2
  apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
fi

deps_prefix=$("$root/scripts/windows/build-deps.sh")
qt_prefix=$("$root/scripts/windows/build-qt.sh")

build_dir="$root/build/windows"
package_dir="$build_dir/package"
zip_file="$build_dir/torvix-windows-x64.zip"
jobs="${TORVIX_JOBS:-$(nproc)}"
# Object files are cached by content, free of the checkout's path.
export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1
# Machines shared by several builds take turns through this lock.
lock=(flock /tmp/torvix-build.lock)

log "configuring $build_dir"
mkdir -p "$build_dir"
# Qt's prefix is searched like the libraries' (the toolchain file roots every search there).
PKG_CONFIG_LIBDIR="$deps_prefix/lib/pkgconfig" cmake -S "$root" -B "$build_dir" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$root/scripts/windows/toolchain-mingw.cmake" "-DDEPS_PREFIX=$deps_prefix;$qt_prefix" \
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
  -DCMAKE_BUILD_TYPE=Release -DTORVIX_BUILD_GUI=ON -DTORVIX_BUILD_TESTS=OFF -DTORVIX_JEMALLOC=OFF \
  >"$build_dir/configure.log" 2>&1 || { tail -n 30 "$build_dir/configure.log" >&2; log "configuring failed"; exit 1; }

log "building (jobs: $jobs)"
"${lock[@]}" cmake --build "$build_dir" -j "$jobs" --target torvix torvix-cli torvix-mkcatalogue

log "packaging into $package_dir"
rm -rf "$package_dir"
cmake --install "$build_dir" --prefix "$package_dir" --strip >"$build_dir/install.log"
grep -h '^-- Left to Windows' "$build_dir/install.log" >&2 || true
"$root/scripts/windows/check-package.sh" "$package_dir"

# The zip unpacks into one folder rather than spilling its files.
stage="$build_dir/zip-stage"
rm -rf "$stage" "$zip_file"
mkdir -p "$stage"
cp -al "$package_dir" "$stage/torvix-windows-x64"
(cd "$stage" && zip -q -r -9 -X "$zip_file" torvix-windows-x64)
rm -rf "$stage"

package_bytes=$(du -sb "$package_dir" | cut -f1)
zip_bytes=$(stat -c %s "$zip_file")
elapsed=$(($(date +%s) - started))
mib() { awk -v b="$1" 'BEGIN { printf "%.1f MiB", b / 1048576 }'; }
echo "Package: $package_dir ($(mib "$package_bytes"), $(find "$package_dir" -type f | wc -l) files)"
echo "Zip:     $zip_file ($(mib "$zip_bytes"))"
echo "Built and packaged in ${elapsed}s"

if [ "$smoke_test" -eq 1 ]; then
  "$root/scripts/windows/smoke-test.sh" "$package_dir"
  echo "Everything, with the smoke test, in $(($(date +%s) - started))s"
fi

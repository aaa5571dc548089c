#!/usr/bin/env bash
# Installs what the project needs, builds the Release build and runs torvix with the arguments.
set -euo pipefail
root="$(cd "$(dirname "$0")" && pwd)"

"$root/scripts/install-deps.sh"

build_dir="$root/build/release"
cmake -S "$root" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTORVIX_BUILD_TESTS=OFF >/dev/null
cmake --build "$build_dir" -j "$(nproc)" >/dev/null

exec "$build_dir/torvix" "$@"

#!/usr/bin/env bash
# Installs what the project needs and builds the Release build. Without arguments: makes the
# sample catalogue in sample/ if absent and opens the desktop application on it when a display
# is available, else runs a demonstration query on it with torvix-cli.
# "./run.sh --cli ARGS" runs "torvix-cli -C sample ARGS"; any other arguments run torvix on the
# sample catalogue.
set -euo pipefail
root="$(cd "$(dirname "$0")" && pwd)"

"$root/scripts/install-deps.sh"

build_dir="$root/build/release"
cmake -S "$root" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTORVIX_BUILD_TESTS=OFF >/dev/null
cmake --build "$build_dir" --target torvix torvix-cli torvix-mkcatalogue -j "$(nproc)" >/dev/null

sample_dir="$root/sample"
make_sample() {
  if [ ! -f "$sample_dir/torvix-teases.dat" ]; then
    "$build_dir/torvix-mkcatalogue" --out "$sample_dir" --preset small
  fi
}

if [ "$#" -eq 0 ]; then
  make_sample
  if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
    # The application reads its data and settings files from the working directory.
    cd "$sample_dir"
    exec "$build_dir/torvix"
  fi
  echo "No display (DISPLAY or WAYLAND_DISPLAY) for the desktop application; running the command-line demonstration instead."
  query='rating >= 4.5 and text contains "the"'
  echo "torvix-cli -C sample -n 15 -s rating '$query'"
  exec "$build_dir/torvix-cli" -C "$sample_dir" -q -n 15 -s rating "$query"
fi

if [ "$1" = "--cli" ]; then
  shift
  make_sample
  exec "$build_dir/torvix-cli" -C "$sample_dir" "$@"
fi

make_sample
cd "$sample_dir"
exec "$build_dir/torvix" "$@"

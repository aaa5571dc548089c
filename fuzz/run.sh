#!/usr/bin/env bash
# Builds the fuzz targets with clang and libFuzzer (AddressSanitizer and
# UndefinedBehaviorSanitizer on) into build/fuzz/ once and runs each for SECONDS on a copy of
# its seed corpus and saved regression inputs, JOBS targets side by side (default 1). Prints
# per target the executions made and anything new found (crash, leak, timeout, out of memory);
# exits non-zero when anything was found.
#
#   fuzz/run.sh [--seeds-only] [-j JOBS] SECONDS [TARGET...]
#
# --seeds-only leaves out fuzz/regressions/ (useful while a fix is not in yet). Findings are
# kept under build/fuzz/run/TARGET/findings/; the grown corpus under build/fuzz/run/TARGET/corpus/.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

usage() {
  echo "usage: fuzz/run.sh [--seeds-only] [-j JOBS] SECONDS [TARGET...]" >&2
  exit 2
}

seeds_only=0
jobs=1
while [ "$#" -gt 0 ]; do
  case "$1" in
    --seeds-only) seeds_only=1; shift ;;
    -j) [ "$#" -ge 2 ] || usage; jobs="$2"; shift 2 ;;
    -j*) jobs="${1#-j}"; shift ;;
    *) break ;;
  esac
done
[[ "$jobs" =~ ^[1-9][0-9]*$ ]] || usage
[ "$#" -ge 1 ] || usage
seconds="$1"
shift
[[ "$seconds" =~ ^[1-9][0-9]*$ ]] || usage

all_targets=(tease_database thumbnail_database settings variables query
             update_directory version_manifest local_manifest update_sequence
             catalogue_snapshot parallel_query query_suggester)
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=("${all_targets[@]}")
for target in "${targets[@]}"; do
  [ -d "$root/fuzz/corpus/$target" ] || { echo "fuzz/run.sh: unknown target $target" >&2; exit 2; }
done

# The project's own packages, then clang with its sanitizer and libFuzzer runtimes (Debian 12:
# clang 14, whose runtimes come in libclang-rt-14-dev). Only fuzzing needs these.
"$root/scripts/install-deps.sh"
fuzz_packages=(clang libclang-rt-14-dev)
missing=()
for p in "${fuzz_packages[@]}"; do
  status=$(dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null || true)
  [ "$status" = "installed" ] || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "fuzz/run.sh: missing packages (${missing[*]}); run as root to install them" >&2
    exit 1
  fi
  echo "fuzz/run.sh: installing ${missing[*]}" >&2
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq >&2
  apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
fi

build_dir="$root/build/fuzz"
export CCACHE_BASEDIR="$root"
# -O1 with line tables: fast enough to fuzz, and the sanitizers' reports still name lines.
mkdir -p "$build_dir"
build_log="$build_dir/build.log"
build_targets=()
for target in "${targets[@]}"; do build_targets+=("torvix_fuzz_$target"); done
echo "== building ${build_targets[*]} with clang (log: $build_log)" >&2
if ! { cmake -S "$root" -B "$build_dir" -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
         -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_FLAGS_DEBUG="-O1 -gline-tables-only" \
         -DCMAKE_CXX_FLAGS_DEBUG="-O1 -gline-tables-only" \
         -DTORVIX_FUZZ=ON -DTORVIX_SANITIZE=OFF -DTORVIX_BUILD_TESTS=OFF &&
       cmake --build "$build_dir" --target "${build_targets[@]}" -j "$(nproc)"; } >"$build_log" 2>&1; then
  tail -n 40 "$build_log" >&2
  echo "fuzz/run.sh: the build failed" >&2
  exit 1
fi

export ASAN_OPTIONS="detect_leaks=1:detect_stack_use_after_return=1:strict_string_checks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

# Fuzzes one target and writes its summary line to build/fuzz/run/TARGET/summary.txt.
fuzz_target() {
  local target="$1"
  local work="$build_dir/run/$target"
  rm -rf "$work"
  mkdir -p "$work/corpus" "$work/findings" "$work/tmp"
  cp "$root/fuzz/corpus/$target"/* "$work/corpus/"
  if [ "$seeds_only" -eq 0 ] && [ -d "$root/fuzz/regressions/$target" ]; then
    cp "$root/fuzz/regressions/$target"/* "$work/corpus/" 2>/dev/null || true
  fi
  echo "== $target: fuzzing for $seconds s" >&2
  local status=0
  # Scratch files of the target go to a directory of this run, removed afterwards. A unit is a
  # timeout only past 30 s: the saved runaway-regex inputs take seconds each in this build by
  # design (bounded by the match limit), and more on a loaded machine.
  TMPDIR="$work/tmp" "$build_dir/torvix_fuzz_$target" "$work/corpus" \
    -max_total_time="$seconds" -timeout=30 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$work/findings/" >"$work/log.txt" 2>&1 || status=$?
  rm -rf "$work/tmp"

  local executions
  executions=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$work/log.txt" | grep -o '[0-9]*$' | tail -1 || true)
  [ -n "$executions" ] || executions="?"
  local findings=()
  local file
  for file in "$work/findings"/*; do
    [ -e "$file" ] || continue
    case "$(basename "$file")" in
      crash-*) findings+=("crash") ;;
      leak-*) findings+=("leak") ;;
      timeout-*) findings+=("timeout") ;;
      oom-*) findings+=("out of memory") ;;
      slow-unit-*) ;;
      *) findings+=("$(basename "$file")") ;;
    esac
  done
  if [ ${#findings[@]} -eq 0 ] && [ "$status" -ne 0 ]; then findings+=("exit status $status"); fi
  local line
  if [ ${#findings[@]} -eq 0 ]; then
    line="$target: $executions executions, nothing new"
  else
    line="FOUND $target: $executions executions, ${findings[*]} (see $work/findings/ and $work/log.txt)"
  fi
  echo "$line" >&2
  echo "$line" >"$work/summary.txt"
}

running=0
for target in "${targets[@]}"; do
  if [ "$running" -ge "$jobs" ]; then
    wait -n || true
    running=$((running - 1))
  fi
  fuzz_target "$target" &
  running=$((running + 1))
done
wait || true

found_any=0
summary=()
for target in "${targets[@]}"; do
  line=$(cat "$build_dir/run/$target/summary.txt" 2>/dev/null || echo "FOUND $target: no summary (the run broke off)")
  case "$line" in FOUND*) found_any=1 ;; esac
  summary+=("$line")
done

echo
echo "Fuzzing summary ($seconds s per target):"
printf '  %s\n' "${summary[@]}"
exit "$found_any"

#!/usr/bin/env bash
# Runs the Windows package under Wine against the Linux build:
#
#   scripts/windows/smoke-test.sh [PACKAGE_DIR] [--linux-cli FILE] [--linux-mkcatalogue FILE]
#                                 [--parts cli,desktop,update]
#
# cli      on the sample catalogue (Linux `torvix-mkcatalogue --preset small`), a table of
#          torvix-cli queries run by torvix-cli.exe under Wine and by the Linux torvix-cli must
#          give byte-identical standard output (and summary pages) and the same exit status.
# desktop  torvix.exe under Wine on a private X server with openbox: the splash, a query typed
#          into the main window, the About and Configuration dialogs, the window icon, closing
#          with exit status 0. Screenshots go to TORVIX_SHOTS_DIR (default
#          build/windows/smoke/shots).
# update   a copy of the package as release 1.0 updates itself from a file URL to 1.1 through
#          the running torvix.exe's Update button, restarts, and ends up as 1.1.
#
# PACKAGE_DIR defaults to build/windows/package. Without --linux-cli/--linux-mkcatalogue the Linux
# programs come from build/release/, built there (Release) if missing. Work files go to
# build/windows/smoke/; the Wine prefix is build/windows/wineprefix, made on first use.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
here="$root/scripts/windows"

package="$root/build/windows/package"
linux_cli=""
linux_mkcatalogue=""
parts="cli,desktop,update"
under_x=""
while [ $# -gt 0 ]; do
  case "$1" in
    --linux-cli) linux_cli="$2"; shift 2 ;;
    --linux-mkcatalogue) linux_mkcatalogue="$2"; shift 2 ;;
    --parts) parts="$2"; shift 2 ;;
    --under-x) under_x="$2"; shift 2 ;;  # internal: the part to run on the X server already up
    -h|--help) sed -n '2,20s/^# \{0,1\}//p' "$0"; exit 0 ;;
    -*) echo "smoke-test: unknown option '$1'" >&2; exit 2 ;;
    *) package="$1"; shift ;;
  esac
done
package="$(cd "$package" && pwd)"

work="$root/build/windows/smoke"
shots="${TORVIX_SHOTS_DIR:-$work/shots}"
# TORVIX_WINE names another Wine (its wineserver beside it).
wine="${TORVIX_WINE:-$(command -v wine64 || echo /usr/lib/wine/wine64)}"
export WINEPREFIX="$root/build/windows/wineprefix"
export WINEDEBUG=-all
# No Mono or Gecko installer prompts when the prefix is made.
export WINEDLLOVERRIDES="mscoree,mshtml="
# Wine shows the host's fonts to the program. It sees only these stand-ins for Windows' own
# fonts: not the host's Liberation fonts, so the theme's families come from the package alone,
# nor its colour emoji font, which Wine hands Qt's font engine in a form that crashes it.
fonts_conf="$root/build/windows/wine-fonts.conf"
step_limit=120

log() { echo "smoke-test: $*" >&2; }
# On the X server, what the screen showed when it failed goes with the message.
fail() {
  if [ -n "$under_x" ]; then
    mkdir -p "$shots"
    import -window root "$shots/failed-$under_x.png" 2>/dev/null || true
    log "windows on the screen: $(xdotool search --onlyvisible --name '.' getwindowname %@ 2>/dev/null | tr '\n' '|')"
    log "screenshot $shots/failed-$under_x.png"
  fi
  log "FAILED: $*"
  exit 1
}

run_wine() { FONTCONFIG_FILE="$fonts_conf" "$wine" "$@"; }

prepare_wine() {
  mkdir -p "$(dirname "$fonts_conf")"
  cat >"$fonts_conf" <<EOF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig>
  <dir>/usr/share/fonts/truetype/dejavu</dir>
  <dir>/usr/share/fonts/truetype/ancient-scripts</dir>
  <cachedir>$root/build/windows/wine-fontconfig-cache</cachedir>
</fontconfig>
EOF
  if [ ! -e "$WINEPREFIX/system.reg" ]; then
    log "making the Wine prefix $WINEPREFIX"
    run_wine wineboot -i >/dev/null 2>&1 || true
    "$(dirname "$wine")/wineserver" -w || true
  fi
  # One server for the whole test: a program started while the previous one's server is
  # shutting down can hang.
  "$(dirname "$wine")/wineserver" -p || true  # fails when one is running already
  trap '"$(dirname "$wine")/wineserver" -k 2>/dev/null || true' EXIT
}

linux_programs() {
  if [ -z "$linux_cli" ] || [ -z "$linux_mkcatalogue" ]; then
    local build="$root/build/release"
    if [ ! -x "$build/torvix-cli" ] || [ ! -x "$build/torvix-mkcatalogue" ]; then
      log "building the Linux torvix-cli and torvix-mkcatalogue in $build"
      export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1
      cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTORVIX_BUILD_TESTS=OFF >/dev/null
      flock /tmp/torvix-build.lock cmake --build "$build" -j "${TORVIX_JOBS:-$(nproc)}" \
        --target torvix-cli torvix-mkcatalogue >/dev/null
    fi
    linux_cli="${linux_cli:-$build/torvix-cli}"
    linux_mkcatalogue="${linux_mkcatalogue:-$build/torvix-mkcatalogue}"
  fi
}

make_samples() {
  rm -rf "$work/sample" "$work/no-teases" "$work/damaged"
  "$linux_mkcatalogue" --out "$work/sample" --preset small >"$work/mkcatalogue.log" 2>&1 ||
    fail "torvix-mkcatalogue: $(tail -n 3 "$work/mkcatalogue.log")"
  # A catalogue whose tease file is missing, and one whose tease file is cut short.
  mkdir -p "$work/no-teases" "$work/damaged"
  cp "$work/sample/torvix-thumbs.dat" "$work/no-teases/"
  cp "$work/sample/torvix-thumbs.dat" "$work/damaged/"
  head -c 100000 "$work/sample/torvix-teases.dat" >"$work/damaged/torvix-teases.dat"
}

# ---------------------------------------------------------------------------------------------
# torvix-cli.exe against torvix-cli

# NAME|FOLDER|ARGUMENTS (shell words). Each runs in FOLDER (under the work folder) with -C .
cli_cases=(
  "list|sample|-n 25 'rating >= 4'"
  "summary|sample|-o summary -n 5 -s rating 'rating >= 4.5'"
  "matching-text|sample|-o matching -n 5 'text contains \"the\"'"
  "all-text|sample|-o all -n 1 -s teaseId:asc 'rating >= 4.9'"
  "count|sample|-o count 'text contains \"the\"'"
  "format-plain|sample|-f plain -o matching -a -r -n 3 'text contains \"slowly\"'"
  "format-ansi|sample|-f ansi -o matching -a -r -n 3 'text contains \"slowly\"'"
  "format-bbcode|sample|-f bbcode -o summary -n 3 'text contains \"slowly\"'"
  "format-html|sample|-f html -o matching -n 3 'text contains \"slowly\"'"
  "csv|sample|-o csv -n 60 -s title 'rating >= 3'"
  "no-highlight|sample|--no-highlight -o matching -n 2 'text contains \"room\"'"
  "sort-keys|sample|-s author -s date:asc -s rating:desc -n 40 'rating >= 2'"
  "sort-words|sample|-s words:asc -n 20 'rating >= 1'"
  "non-ascii-query|sample|-o summary 'title contains \"Smörgåsbord\"'"
  "emoji-query|sample|-o count 'title contains \"🕯\"'"
  "summary-page|sample|--summary-page summary-page.html -o count 'rating >= 4.8'"
  "explain|sample|--explain -f ansi 'title contains the and'"
  "no-match|sample|'title contains \"zzzqqqxxx\"'"
  "invalid-query|sample|'title contains'"
  "invalid-option|sample|--no-such-option 'rating >= 1'"
  "missing-tease-file|no-teases|'rating >= 4'"
  "damaged-tease-file|damaged|'rating >= 4'"
)

run_cli_part() {
  local out="$work/cli"
  rm -rf "$out"
  mkdir -p "$out"
  local failures=0 spec name folder words
  for spec in "${cli_cases[@]}"; do
    IFS='|' read -r name folder words <<<"$spec"
    eval "local arguments=($words)"
    local dir="$work/$folder"
    rm -f "$dir/summary-page.html"
    local linux_status=0 windows_status=0
    (cd "$dir" && XDG_CACHE_HOME="$work/cache-linux" "$linux_cli" -C . "${arguments[@]}") \
      >"$out/$name.linux.out" 2>"$out/$name.linux.err" || linux_status=$?
    [ ! -e "$dir/summary-page.html" ] || mv "$dir/summary-page.html" "$out/$name.linux.html"
    (cd "$dir" && FONTCONFIG_FILE="$fonts_conf" exec timeout "$step_limit" "$wine" "$package/torvix-cli.exe" -C . \
      "${arguments[@]}") >"$out/$name.windows.out" 2>"$out/$name.windows.err" || windows_status=$?
    [ ! -e "$dir/summary-page.html" ] || mv "$dir/summary-page.html" "$out/$name.windows.html"

    local problems=()
    [ "$windows_status" != 124 ] || problems+=("torvix-cli.exe did not end within ${step_limit}s")
    [ "$linux_status" = "$windows_status" ] || problems+=("exit status $windows_status, Linux $linux_status")
    cmp -s "$out/$name.linux.out" "$out/$name.windows.out" ||
      problems+=("standard output differs: $(cmp "$out/$name.linux.out" "$out/$name.windows.out" 2>&1 | head -n 1)")
    if [ -e "$out/$name.linux.html" ] || [ -e "$out/$name.windows.html" ]; then
      cmp -s "$out/$name.linux.html" "$out/$name.windows.html" 2>/dev/null || problems+=("summary pages differ")
    fi
    if [ ${#problems[@]} -eq 0 ]; then
      printf '  %-20s ok (exit %s, %s bytes)\n' "$name" "$windows_status" "$(stat -c %s "$out/$name.windows.out")"
    else
      failures=$((failures + 1))
      printf '  %-20s FAILED: %s\n' "$name" "${problems[*]}"
      printf '    Linux stderr:   %s\n' "$(head -n 3 "$out/$name.linux.err" | tr '\n' '|')"
      printf '    Windows stderr: %s\n' "$(head -n 3 "$out/$name.windows.err" | tr '\n' '|')"
    fi
  done
  [ "$failures" -eq 0 ] || fail "$failures of ${#cli_cases[@]} torvix-cli cases differ (outputs in $out)"
  log "torvix-cli.exe matches torvix-cli in all ${#cli_cases[@]} cases"
}

# ---------------------------------------------------------------------------------------------
# The desktop under Wine (runs on the X server; see --under-x)

# The visible top-level window named exactly NAME, other than the ids given; empty if none.
window_named() {
  local name="$1" id
  shift
  for id in $(xdotool search --onlyvisible --name "^$name\$" 2>/dev/null); do
    case " $* " in *" $id "*) ;; *) echo "$id"; return 0 ;; esac
  done
  return 0
}

# Waits up to the step limit for window_named's answer; prints it or fails with WHAT.
wait_for_window() {
  local what="$1" id
  shift
  for _ in $(seq $((step_limit * 2))); do
    id=$(window_named "$@")
    if [ -n "$id" ]; then echo "$id"; return 0; fi
    sleep 0.5
  done
  fail "no $what window after ${step_limit}s"
}

# The visible top-level window named NAME at least MIN_WIDTH wide.
wait_for_wide_window() {
  local what="$1" name="$2" min_width="$3" id width
  for _ in $(seq $((step_limit * 2))); do
    for id in $(xdotool search --onlyvisible --name "^$name\$" 2>/dev/null); do
      width=$(xdotool getwindowgeometry "$id" 2>/dev/null | sed -n 's/.*Geometry: \([0-9]*\)x.*/\1/p')
      if [ -n "$width" ] && [ "$width" -ge "$min_width" ]; then echo "$id"; return 0; fi
    done
    sleep 0.5
  done
  fail "no $what window after ${step_limit}s"
}

wait_until_gone() {
  local what="$1" id="$2"
  for _ in $(seq $((step_limit * 2))); do
    xdotool search --onlyvisible --name '.' 2>/dev/null | grep -qx "$id" || return 0
    sleep 0.5
  done
  fail "the $what window stayed open"
}

shot() {
  mkdir -p "$shots"
  sleep 2  # the last paint (Wine repaints a moved window late)
  import -window root "$shots/$1.png"
  log "screenshot $shots/$1.png"
}

capture() { import -window "$1" -depth 8 "$2"; }

# Clicks the main window's toolbar button INDEX (0 About, 1 Update, 2 Stats, 3 Config).
click_toolbar() {
  local window="$1" index="$2" spot
  # A button under the pointer has a face of another colour.
  xdotool mousemove 0 0
  sleep 0.5
  capture "$window" "$work/main-window.ppm"
  spot=$(python3 "$here/window_spots.py" toolbar "$index" "$work/main-window.ppm") ||
    fail "the toolbar's buttons were not found in the main window"
  # shellcheck disable=SC2086
  xdotool mousemove --window "$window" $spot click 1
}

# Waits for a child process to end and sets exit_status to its exit status, or fails after the
# step limit. (Not run in a subshell: only this shell can wait for its children.)
wait_for_exit() {
  local pid="$1" what="$2"
  for _ in $(seq $((step_limit * 2))); do
    if ! kill -0 "$pid" 2>/dev/null; then
      exit_status=0
      wait "$pid" || exit_status=$?
      return 0
    fi
    sleep 0.5
  done
  kill "$pid" 2>/dev/null || true
  fail "$what did not end"
}

close_window() {
  xdotool windowactivate --sync "$1" >/dev/null 2>&1 || true
  xdotool key --clearmodifiers alt+F4
}

run_desktop_part() {
  local dir="$work/desktop"
  rm -rf "$dir"
  mkdir -p "$dir"
  # The catalogue's manifest too, so that the splash shows its version.
  cp "$work/sample/torvix-teases.dat" "$work/sample/torvix-thumbs.dat" "$work/sample/torvix-manifest.ver" "$dir/"
  local app_log="$work/desktop.log"
  (cd "$dir" && exec env FONTCONFIG_FILE="$fonts_conf" "$wine" "$package/torvix.exe" --startup-pause) >"$app_log" 2>&1 &
  local pid=$!

  local splash
  splash=$(wait_for_window "splash" "Torvix")
  # The log's last line comes at the end of the start-up.
  for _ in $(seq $((step_limit * 2))); do
    grep -q 'thumbnails loaded' "$app_log" && break
    sleep 0.5
  done
  grep -q 'teases loaded' "$app_log" || fail "the start-up log shows no loaded catalogue: $(tail -n 5 "$app_log")"
  shot splash
  xprop -id "$splash" _NET_WM_ICON | grep -q '=' || fail "the splash has no window icon"
  xdotool windowactivate --sync "$splash" >/dev/null 2>&1 || true
  xdotool key Return

  local main
  main=$(wait_for_window "main" "Torvix" "$splash")
  sleep 2
  xprop -id "$main" _NET_WM_ICON | grep -q '=' || fail "the main window has no window icon"
  xdotool windowactivate --sync "$main" >/dev/null 2>&1 || true
  xdotool type --delay 40 'title contains the and rating >= 4'
  xdotool key Return
  sleep 3
  shot main-window-query

  click_toolbar "$main" 0
  local about
  about=$(wait_for_window "About" "About Torvix")
  shot about-dialog
  xdotool windowactivate --sync "$about" >/dev/null 2>&1 || true
  xdotool key Escape
  wait_until_gone "About" "$about"

  click_toolbar "$main" 3
  local config
  config=$(wait_for_window "Configuration" "Configuration")
  shot configuration-dialog
  xdotool windowactivate --sync "$config" >/dev/null 2>&1 || true
  xdotool key Escape
  wait_until_gone "Configuration" "$config"

  close_window "$main"
  wait_for_exit "$pid" "torvix.exe"
  [ "$exit_status" = 0 ] || fail "torvix.exe ended with exit status $exit_status: $(tail -n 5 "$app_log")"
  log "torvix.exe started, showed its windows and ended with exit status 0"
}

# ---------------------------------------------------------------------------------------------
# The update, end to end (on the X server)

run_update_part() {
  local dir="$work/update"
  rm -rf "$dir"
  mkdir -p "$dir"
  local directory_url
  directory_url=$(python3 "$here/update_fixture.py" make "$package" "$dir")
  local install="$dir/install"
  # The catalogue is not part of a release; the update must leave it alone.
  cp "$work/sample/torvix-teases.dat" "$work/sample/torvix-thumbs.dat" "$install/"

  # The settings as a first start writes them, pointed at the update directory.
  local first_status=0
  (cd "$install" && exec env FONTCONFIG_FILE="$fonts_conf" "$wine" torvix.exe --no-load --startup-quit) \
    >"$dir/first.log" 2>&1 || first_status=$?
  [ "$first_status" = 0 ] || fail "the first start ended with $first_status: $(tail -n 5 "$dir/first.log")"
  [ -f "$install/user-config.json" ] || fail "the first start wrote no user-config.json"
  python3 - "$install/user-config.json" "$directory_url" <<'EOF' || fail "the settings could not be pointed at the update directory"
import json, sys
path, url = sys.argv[1], sys.argv[2]
with open(path, encoding="utf-8") as stream:
    settings = json.load(stream)
if "updateDirectoryUri" not in settings.get("update", {}):
    sys.exit("user-config.json has no update/updateDirectoryUri")
settings["update"]["updateDirectoryUri"] = url
with open(path, "w", encoding="utf-8") as stream:
    json.dump(settings, stream, indent=4)
EOF
  cp "$install/user-config.json" "$dir/user-config.saved.json"
  python3 "$here/update_fixture.py" variables "$install/user-variables.json"

  local app_log="$dir/update.log"
  (cd "$install" && exec env FONTCONFIG_FILE="$fonts_conf" "$wine" torvix.exe) >"$app_log" 2>&1 &
  local pid=$!
  local main
  main=$(wait_for_wide_window "main (release 1.0)" "Torvix" 900)
  sleep 2
  click_toolbar "$main" 1
  local dialog
  dialog=$(wait_for_window "Update" "Update")
  # Its Update button shows once the check has planned the update to 1.1.
  local spot=""
  for _ in $(seq $((step_limit * 2))); do
    capture "$dialog" "$dir/update-dialog.ppm"
    spot=$(python3 "$here/window_spots.py" dialog-button 1 "$dir/update-dialog.ppm" "$work/main-window.ppm") && break
    sleep 0.5
  done
  [ -n "$spot" ] || fail "the update dialog never offered its Update button: $(tail -n 5 "$app_log")"
  shot update-dialog
  # shellcheck disable=SC2086
  xdotool mousemove --window "$dialog" $spot click 1

  wait_until_gone "main (release 1.0)" "$main"
  local updated
  updated=$(wait_for_wide_window "main (release 1.1)" "Torvix" 900)
  shot updated-main-window
  close_window "$updated"
  # Every process of the update has ended when no program of the installation runs any more
  # (the Wine server itself stays for the whole run, with its services).
  local left=""
  for _ in $(seq $((step_limit * 2))); do
    left=$(pgrep -af '(torvix|tvxu-)[^ ]*\.exe' || true)
    [ -n "$left" ] || break
    sleep 0.5
  done
  [ -z "$left" ] || fail "processes of the update did not end: $left"
  wait "$pid" || true
  python3 "$here/update_fixture.py" check "$dir" || fail "the installation is not release 1.1 (log: $app_log)"
  log "release 1.0 updated itself to 1.1 and restarted"
}

# ---------------------------------------------------------------------------------------------

if [ -n "$under_x" ]; then
  openbox >/dev/null 2>&1 &
  openbox_pid=$!
  trap 'kill $openbox_pid 2>/dev/null || true' EXIT
  sleep 1
  case "$under_x" in
    desktop) run_desktop_part ;;
    update) run_update_part ;;
  esac
  exit 0
fi

started=$(date +%s)
mkdir -p "$work"
prepare_wine
linux_programs
make_samples
for part in ${parts//,/ }; do
  case "$part" in
    cli) log "torvix-cli.exe against torvix-cli"; run_cli_part ;;
    desktop|update)
      log "the $part part under Wine, Xvfb and openbox"
      xvfb-run -a -s '-screen 0 1600x1000x24' "$0" "$package" --under-x "$part" \
        --linux-cli "$linux_cli" --linux-mkcatalogue "$linux_mkcatalogue" || fail "the $part part"
      ;;
    *) fail "unknown part '$part'" ;;
  esac
done
log "passed in $(($(date +%s) - started))s"

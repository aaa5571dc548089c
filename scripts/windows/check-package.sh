#!/usr/bin/env bash
# Checks a Windows package folder before it is zipped:
#
#   scripts/windows/check-package.sh PACKAGE_DIR
#
# - the programs, Qt's DLLs and plugins, the resources and the fonts are there;
# - torvix.exe is a GUI program, torvix-cli.exe and torvix-mkcatalogue.exe console programs,
#   and every program and DLL is 64-bit;
# - every DLL that a program or plugin imports, followed through the DLLs it reaches, is either
#   in the folder or one of Windows' own (the list below), and every DLL in the folder is
#   imported by something: nothing missing, nothing shipped for nothing.
# Prints what it found wrong and exits 1, or prints the DLLs and exits 0.
set -euo pipefail

package="${1:?usage: check-package.sh PACKAGE_DIR}"
objdump=x86_64-w64-mingw32-objdump

# Windows' own DLLs that the programs may import: in every Windows 10 and 11, so never shipped.
# A new import that is neither here nor in the package fails the check, to be looked at.
system_dlls=(
  advapi32 authz bcrypt comctl32 comdlg32 crypt32 d3d9 d3d11 dwmapi dwrite dxgi gdi32 imm32
  iphlpapi kernel32 mpr msvcrt netapi32 normaliz ntdll ole32 oleaut32 psapi secur32 setupapi
  shcore shell32 shlwapi user32 userenv uxtheme version winmm wldap32 ws2_32 wtsapi32
)
# Loaded by Qt by name at run time, so no import names them.
plugins=(platforms/qwindows.dll imageformats/qico.dll imageformats/qjpeg.dll imageformats/qgif.dll)
required=(torvix.exe torvix-cli.exe torvix-mkcatalogue.exe Qt6Core.dll Qt6Gui.dll Qt6Widgets.dll "${plugins[@]}"
          resources/app-icon.png resources/app-icon.ico resources/default-light.css README.txt)
fonts=(LiberationSans-Regular LiberationSans-Bold LiberationSans-Italic LiberationSans-BoldItalic
       LiberationMono-Regular LiberationMono-Bold LiberationMono-Italic LiberationMono-BoldItalic)

problems=()
problem() { problems+=("$*"); }

lower() { tr '[:upper:]' '[:lower:]'; }

for file in "${required[@]}"; do
  [ -f "$package/$file" ] || problem "missing $file"
done
for font in "${fonts[@]}"; do
  [ -f "$package/resources/fonts/$font.ttf" ] || problem "missing resources/fonts/$font.ttf"
done
[ ${#problems[@]} -eq 0 ] || { printf 'check-package: %s\n' "${problems[@]}" >&2; exit 1; }

subsystem() { "$objdump" -p "$1" | sed -n 's/^Subsystem[[:space:]]*[0-9a-f]*[[:space:]]*//p'; }
[ "$(subsystem "$package/torvix.exe")" = "(Windows GUI)" ] || problem "torvix.exe is not a GUI program: $(subsystem "$package/torvix.exe")"
for program in torvix-cli.exe torvix-mkcatalogue.exe; do
  [ "$(subsystem "$package/$program")" = "(Windows CUI)" ] || problem "$program is not a console program: $(subsystem "$package/$program")"
done

# Every PE file of the package, as paths relative to it.
mapfile -t binaries < <(cd "$package" && find . -type f \( -iname '*.exe' -o -iname '*.dll' \) | sed 's|^\./||' | sort)
for binary in "${binaries[@]}"; do
  "$objdump" -f "$package/$binary" | grep -q 'file format pei-x86-64' || problem "$binary is not a 64-bit Windows file"
done

# The DLLs directly in the folder (where Windows looks first), by lower-case name.
declare -A shipped=()
for binary in "${binaries[@]}"; do
  case "$binary" in
    */*) ;;
    *.dll|*.DLL) shipped[$(echo "$binary" | lower)]="$binary" ;;
  esac
done
declare -A system=()
for dll in "${system_dlls[@]}"; do system[$dll.dll]=1; done

# Walks the imports from the programs and the plugins.
declare -A reached=() needed_by=()
queue=(torvix.exe torvix-cli.exe torvix-mkcatalogue.exe "${plugins[@]}")
while [ ${#queue[@]} -gt 0 ]; do
  binary="${queue[0]}"
  queue=("${queue[@]:1}")
  [ -z "${reached[$binary]:-}" ] || continue
  reached[$binary]=1
  while read -r dll; do
    name=$(echo "$dll" | lower)
    case "$name" in
      api-ms-win-*|ext-ms-win-*) continue ;;  # API sets, resolved by Windows itself
    esac
    if [ -n "${shipped[$name]:-}" ]; then
      needed_by[$name]="${needed_by[$name]:-} $binary"
      queue+=("${shipped[$name]}")
    elif [ -z "${system[$name]:-}" ]; then
      problem "$binary needs $dll, which is neither in the package nor one of Windows' own"
    fi
  done < <("$objdump" -p "$package/$binary" | sed -n 's/^[[:space:]]*DLL Name: //p')
done

for name in "${!shipped[@]}"; do
  [ -n "${needed_by[$name]:-}" ] || problem "${shipped[$name]} is shipped but nothing imports it"
done
for binary in "${binaries[@]}"; do
  case "$binary" in
    */*) [ -n "${reached[$binary]:-}" ] || problem "$binary is shipped but is not one of the plugins Qt is given" ;;
  esac
done

if [ ${#problems[@]} -gt 0 ]; then
  printf 'check-package: %s\n' "${problems[@]}" >&2
  exit 1
fi
echo "check-package: programs, plugins, resources and fonts present; DLLs complete and all used:"
for name in $(printf '%s\n' "${!shipped[@]}" | sort); do
  echo "  ${shipped[$name]} (for${needed_by[$name]})"
done

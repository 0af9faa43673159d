#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it: on Windows the
# built .exe directly; elsewhere under wine on your display, or, with no
# display, under Xvfb with a screenshot whose path is printed.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

case "$(uname -s)" in
  MINGW* | MSYS* | CYGWIN*)
    exe="$here/../build/i686/release/WinInfo.exe"
    [ -f "$exe" ] || { echo "Build first on Linux (scripts/run.sh or scripts/build.sh i686), then copy the folder build/i686/release/." >&2; exit 1; }
    exec "$exe" ;;
esac

source "$here/lib.sh"
cd "$root"
install_missing_packages
# Only what runs: the shipped program with its ZIP libraries, and the helper that
# waits for its window; not the tests.
export BUILD_TARGETS="release wininfo_test_helper"
"$here/build.sh" i686
target=i686 loader=/usr/lib/wine/wine
prefix="$root/build/run-prefix"
[ -f "$prefix/system.reg" ] || fresh_prefix "$prefix"
export WINEPREFIX="$prefix"
if ! can_run_32bit "$root/build/i686/bin/wininfo_test_helper.exe" "$prefix"; then
  echo "This machine cannot run 32-bit programs; starting the 64-bit build instead."
  "$here/build.sh" x86_64
  target=x86_64 loader=/usr/lib/wine/wine64
fi
exe="$root/build/$target/release/WinInfo.exe"
helper="$root/build/$target/bin/wininfo_test_helper.exe"

if [ -n "${DISPLAY:-}" ]; then
  exec "$loader" "$exe"
fi

# The probe above ran without a display; its wineserver must not serve the X server below.
wineserver -k 2>/dev/null || true
wineserver -w 2>/dev/null || true
shot="$root/build/screenshot-$(date +%Y%m%d-%H%M%S).png"
xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
  "$1" "$2" &
  "$1" "$3" --wait-window TfMsWinInfo --timeout 120000 && import -window root "$4"
  "$1" "$3" --close-window TfMsWinInfo --timeout 20000
  wait
  wineserver -k 2>/dev/null || true
' _ "$loader" "$exe" "$helper" "$shot"
if [ ! -s "$shot" ]; then
  echo "The program's window did not appear under Xvfb." >&2
  exit 1
fi
echo "No display: the program ran under Xvfb. Screenshot of its window: $shot"

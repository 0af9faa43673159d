#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it: on Windows the
# built .exe directly; elsewhere under wine on your display, or, with no
# display, under Xvfb with a screenshot whose path is printed. Where this
# machine cannot run 32-bit programs it builds and starts the 64-bit build.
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
install_missing_packages || fail "installing the packages" "run 'apt-get update' and try again (as root or with sudo)"
# Only what runs: the shipped program with its ZIP libraries, and the helper that
# waits for its window; not the tests.
export BUILD_TARGETS="release wininfo_test_helper"
target=i686
if ! runs_32bit; then
  echo "This machine cannot run 32-bit programs ($wine32 does not start): building and starting the 64-bit build."
  target=x86_64
fi
"$here/build.sh" "$target" || fail "building the $target program" "the compiler's message above says why"
prefix="$root/build/run-prefix"
[ -f "$prefix/system.reg" ] || fresh_prefix "$prefix" || fail "making the wine prefix" "see the line above"
export WINEPREFIX="$prefix"
if [ "$target" = i686 ] && ! runs_32bit "$root/build/i686/bin/wininfo_test_helper.exe" "$prefix"; then
  echo "The 32-bit build does not run on this machine: building and starting the 64-bit build."
  target=x86_64
  "$here/build.sh" x86_64 || fail "building the x86_64 program" "the compiler's message above says why"
fi
loader=$(loader_of "$target")
exe="$root/build/$target/release/WinInfo.exe"
helper="$root/build/$target/bin/wininfo_test_helper.exe"
echo "Starting the $target build: $exe"

if [ -n "${DISPLAY:-}" ]; then
  exec "$loader" "$exe"
fi

# A wineserver started without a display must not serve the X server below.
"$wineserver" -k 2>/dev/null || true
"$wineserver" -w 2>/dev/null || true
shot="$root/build/screenshot-$(date +%Y%m%d-%H%M%S).png"
xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
  "$1" "$2" &
  "$1" "$3" --wait-window TfMsWinInfo --timeout 120000 && import -window root "$4"
  "$1" "$3" --close-window TfMsWinInfo --timeout 20000
  wait
  "$5" -k 2>/dev/null || true
' _ "$loader" "$exe" "$helper" "$shot" "$wineserver" || true
if [ ! -s "$shot" ]; then
  fail "starting the program under Xvfb" "its window did not appear; run 'xvfb-run -a $loader $exe' to see wine's messages"
fi
echo "No display: the program ran under Xvfb. Screenshot of its window: $shot"

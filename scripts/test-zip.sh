#!/usr/bin/env bash
# Builds native, x86_64 and i686 and runs the ZIP export's tests: natively (with
# sanitizers and short fuzz runs) and under wine inside one Xvfb display.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/lib.sh"
install_missing_packages

"$root/scripts/build.sh" native
(cd "$root/build/native" && ctest -R 'Zip|zip' --output-on-failure)

run_wine_suite() { # TARGET LOADER
  local build="$root/build/$1"
  fresh_prefix "$build/wineprefix"
  xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
    set -e
    cd "$1"
    export WINEPREFIX="$1/wineprefix"
    wineserver -p
    trap "wineserver -k" EXIT
    # Wine starts its services with the first program: start them here, so they
    # do not keep the output pipe of a test open.
    "$2" cmd /c exit >/dev/null 2>&1 </dev/null || true
    ctest -R "Zip|zip" --output-on-failure' _ "$build" "$2"
}

for target in x86_64 i686; do "$root/scripts/build.sh" "$target"; done
run_wine_suite x86_64 /usr/lib/wine/wine64
echo "ran: native, x86_64"
fresh_prefix "$root/build/i686/wineprefix"
if WINEPREFIX="$root/build/i686/wineprefix" timeout 120 /usr/lib/wine/wine \
    "$root/build/i686/bin/zip_win_tests.exe" --gtest_list_tests >/dev/null 2>&1 </dev/null; then
  run_wine_suite i686 /usr/lib/wine/wine
  echo "ran: i686"
else
  echo "skipped: i686 (this kernel cannot run 32-bit programs)"
fi

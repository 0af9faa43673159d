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
  fresh_prefix "$build/wineprefix" || fail "making the wine prefix of $1" "see the line above"
  xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
    set -e
    cd "$1"
    export WINEPREFIX="$1/wineprefix"
    "$WININFO_WINESERVER" -p
    trap "\"\$WININFO_WINESERVER\" -k" EXIT
    # Wine starts its services with the first program: start them here, so they
    # do not keep the output pipe of a test open.
    "$2" cmd /c exit >/dev/null 2>&1 </dev/null || true
    ctest -R "Zip|zip" --output-on-failure' _ "$build" "$2"
}

for target in x86_64 i686; do "$root/scripts/build.sh" "$target"; done
run_wine_suite x86_64 "$wine64"
echo "ran: native, x86_64"
if runs_32bit; then
  run_wine_suite i686 "$wine32"
  echo "ran: i686"
else
  echo "i686: built, not run (this machine cannot run 32-bit programs)"
fi

#!/usr/bin/env bash
# Runs the wine suites inside one X server (started by test.sh): each target in
# a fresh copy of the prefix, with one persistent wineserver for the suite.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"
cd "$root"
summary=${1:-/dev/stdout}
status=0

run_suite() { # target loader
  local target=$1 loader=$2 prefix="$root/build/$1/wineprefix"
  fresh_prefix "$prefix" || { echo "$target: FAILED (no wine prefix)" >>"$summary"; status=1; return; }
  if [ "$target" = i686 ] && ! can_run_32bit "$root/build/i686/bin/wininfo_test_helper.exe" "$prefix"; then
    echo "$target: skipped, this machine cannot run 32-bit programs (built and linked only)" >>"$summary"
    WINEPREFIX="$prefix" wineserver -k 2>/dev/null
    return
  fi
  echo "== $target suite ($loader)"
  WINEPREFIX="$prefix" wineserver -p
  # The first program starts wine's services; they must not inherit a test's
  # output pipe (ctest would wait for them), so start them here.
  WINEPREFIX="$prefix" "/usr/lib/wine/$loader" "$root/build/$target/bin/wininfo_test_helper.exe" >/dev/null 2>&1 </dev/null
  if ctest --test-dir "build/$target" --output-on-failure -j 1 --timeout 600 </dev/null; then
    echo "$target: passed ($loader)" >>"$summary"
  else
    echo "$target: FAILED ($loader)" >>"$summary"; status=1
  fi
  WINEPREFIX="$prefix" wineserver -k 2>/dev/null
  WINEPREFIX="$prefix" wineserver -w 2>/dev/null
}

run_suite x86_64 wine64
run_suite i686 wine
exit $status

#!/usr/bin/env bash
# Checks of the scripts themselves, as a new user meets them:
#  1. On a machine whose kernel runs no 32-bit programs (a stand-in 32-bit
#     loader that fails as the real one does there, with status 126),
#     scripts/run.sh without a display starts the 64-bit build, exits 0 and
#     prints the path of a screenshot of its window.
#  2. A wine prefix that cannot be made fails the suite with its one-line
#     reason and runs no test.
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
work="$root/build/script-checks"
rm -rf "$work"
mkdir -p "$work"
failures=0
check() { # WHAT CONDITION...
  local what=$1
  shift
  if "$@"; then echo "  ok: $what"; else echo "  FAILED: $what"; failures=$((failures + 1)); fi
}

cat >"$work/wine32-stand-in" <<'STUB'
#!/bin/sh
echo "$0: cannot execute binary file: Exec format error" >&2
exit 126
STUB
cat >"$work/failing-wine64" <<'STUB'
#!/bin/sh
echo "wine: could not load kernel32.dll" >&2
exit 1
STUB
chmod +x "$work/wine32-stand-in" "$work/failing-wine64"

echo "-- run.sh on a machine without 32-bit support, no display"
env -u DISPLAY -u WININFO_RUNS_32BIT WININFO_WINE32="$work/wine32-stand-in" \
  "$root/scripts/run.sh" >"$work/run.out" 2>&1 </dev/null
run_status=$?
sed 's/^/    /' "$work/run.out"
shot=$(sed -n 's/^No display: the program ran under Xvfb. Screenshot of its window: //p' "$work/run.out")
check "run.sh exits 0" [ "$run_status" = 0 ]
check "run.sh says it starts the 64-bit build" grep -q "^Starting the x86_64 build: .*/build/x86_64/release/WinInfo.exe$" "$work/run.out"
check "the printed screenshot exists and is not empty" [ -n "$shot" -a -s "$shot" ]
colours=$(convert "$shot" -format %k info: 2>/dev/null || echo 0)
check "the screenshot shows a window (more than a few colours: $colours)" [ "$colours" -gt 8 ]

echo "-- a wine prefix that cannot be made"
summary="$work/summary.txt"
: >"$summary"
env -u WININFO_RUNS_32BIT WININFO_WINE64="$work/failing-wine64" WININFO_WINE32="$work/wine32-stand-in" \
  WININFO_PREFIX_TEMPLATE="$work/template" "$root/scripts/wine-suites.sh" "$summary" >"$work/suites.out" 2>&1 </dev/null
suites_status=$?
sed 's/^/    /' "$summary"
check "the suites fail" [ "$suites_status" != 0 ]
check "the 64-bit suite fails with the reason in one line" \
  grep -q "^x86_64: FAILED, no test ran: wine prefix: .*wineboot -i' made no prefix" "$summary"
check "the 32-bit suite is reported as not run" grep -q "^i686: built, not run: " "$summary"
check "no test ran" bash -c "! grep -q 'Test #' '$work/suites.out'"

[ "$failures" = 0 ]

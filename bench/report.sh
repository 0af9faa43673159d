#!/usr/bin/env bash
# "WinInfo.exe /report FILE" as a whole process (every collector, Processes
# included, and the file written), against starting and ending a trivial
# program in the same run. Prints the medians and their ratio.
# Usage: bench/report.sh [runs]   (needs the packages scripts/test.sh installs)
#   Runs the 32-bit build where this machine runs 32-bit programs, else the 64-bit one (and says so).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../scripts/lib.sh"
cd "$root"
runs=${1:-7}

target=$(runnable_target i686)
[ "$target" = i686 ] || echo "This machine cannot run 32-bit programs: the benchmark runs the 64-bit build."
"$root/scripts/build.sh" "$target" >/dev/null || fail "building the $target tree" "run scripts/build.sh $target to see the error"
prefix="$root/build/bench-report-prefix"
fresh_prefix "$prefix" || fail "making the benchmark's wine prefix" "see the line above"
export WINEPREFIX="$prefix"
loader=$(loader_of "$target")
bin="$root/build/$target/bin"
program=$(winpath "$bin/WinInfo.exe")
trivial=$(winpath "$bin/wininfo_test_helper.exe")
echo "WinInfo.exe /report, $target build under $loader, $runs runs each (medians):"
"$wineserver" -k 2>/dev/null || true
"$wineserver" -w 2>/dev/null || true
xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
  "$WININFO_WINESERVER" -p
  "$1" "$2" "$3" "$4" "C:\\bench-report.txt" "$5"
  status=$?
  "$WININFO_WINESERVER" -k
  exit $status
' _ "$loader" "$bin/bench_report.exe" "$program" "$trivial" "$runs" | tr -d '\r' | sed 's/^/  /'
"$wineserver" -w 2>/dev/null || true

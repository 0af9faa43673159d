#!/usr/bin/env bash
# "WinInfo.exe /report FILE" as a whole process (every collector, Processes
# included, and the file written), against starting and ending a trivial
# program in the same run. Prints the medians and their ratio.
# Usage: bench/report.sh [runs]   (needs the packages scripts/test.sh installs)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../scripts/lib.sh"
cd "$root"
runs=${1:-7}

"$root/scripts/build.sh" i686 >/dev/null
prefix="$root/build/bench-report-prefix"
fresh_prefix "$prefix"
export WINEPREFIX="$prefix"
target=i686 loader=/usr/lib/wine/wine
if ! can_run_32bit "$root/build/i686/bin/wininfo_test_helper.exe" "$prefix"; then
  "$root/scripts/build.sh" x86_64 >/dev/null
  target=x86_64 loader=/usr/lib/wine/wine64
fi
bin="$root/build/$target/bin"
program=$(winepath -w "$bin/WinInfo.exe" 2>/dev/null)
trivial=$(winepath -w "$bin/wininfo_test_helper.exe" 2>/dev/null)
echo "WinInfo.exe /report, $target build under $loader, $runs runs each (medians):"
wineserver -k 2>/dev/null || true
wineserver -w 2>/dev/null || true
xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
  wineserver -p
  "$1" "$2" "$3" "$4" "C:\\bench-report.txt" "$5"
  status=$?
  wineserver -k
  exit $status
' _ "$loader" "$bin/bench_report.exe" "$program" "$trivial" "$runs" | tr -d '\r' | sed 's/^/  /'
wineserver -w 2>/dev/null || true

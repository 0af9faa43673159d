#!/usr/bin/env bash
# "WinInfo.exe /report FILE" as a whole process (every collector, Processes
# included, and the file written), against starting and ending the minimal program
# (bench/anchor_minimal.cpp: returns at once) in the same run. Prints the medians and their ratio.
# Usage: bench/report.sh [runs]   (needs the packages scripts/test.sh installs)
#   Runs the 32-bit build where this machine runs 32-bit programs, else the 64-bit one (and says so).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../scripts/lib.sh"
cd "$root"
runs=${1:-7}

bench_in_x_server report i686 "$0" "$runs"
trap '"$wineserver" -k 2>/dev/null || true' EXIT
program=$(winpath "$shipped")
anchor=$(winpath "$bin/bench_anchor_minimal.exe")
echo "WinInfo.exe /report, $target build under $loader, $runs runs each (medians):"
"$loader" "$bin/bench_report.exe" "$program" "$anchor" "C:\\bench-report.txt" "$runs" </dev/null 2>/dev/null |
  tr -d '\r' | sed 's/^/  /'
stages=$(stripped_bench bench_report_stages.exe)
echo "Where a report's time goes (one fresh process each; steps with their threads):"
echo " the collectors side by side, as /report runs them:"
"$loader" "$stages" parallel "C:\\bench-stages.txt" </dev/null 2>/dev/null | tr -d '\r'
echo " the collectors one after another (each one's own waits, nothing shared):"
"$loader" "$stages" serial "C:\\bench-stages.txt" </dev/null 2>/dev/null | tr -d '\r'

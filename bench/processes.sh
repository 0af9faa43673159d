#!/usr/bin/env bash
# "Show Programs" with about 100 running processes, as a whole process that fills
# the Processes list and exits (stripped, its DLLs loaded when used, as the
# program is), against in the same run:
#   - a bare loop taking the same snapshots and reading nothing else (the floor);
#   - wine's own "tasklist".
# Usage: bench/processes.sh [runs]   (needs the packages scripts/test.sh installs)
#   Runs the 32-bit build where this machine runs 32-bit programs, else the 64-bit one (and says so).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../scripts/lib.sh"
cd "$root"
runs=${1:-7}

bench_in_x_server processes i686 "$0" "$runs"
trap '"$wineserver" -k 2>/dev/null || true' EXIT

# About 100 processes: wine's own services and 90 test programs, each started from
# a file of its own (nothing read for one can serve another), of five kinds:
# three version-resource layouts, one without a resource, and the helper.
kinds=(wininfo_ver_ansi.exe wininfo_ver_unicode.exe wininfo_ver_maskonly.exe wininfo_ver_none.exe
       wininfo_test_helper.exe)
copies="$WINEPREFIX/drive_c/bench-programs"
mkdir -p "$copies"
programs=()
for i in $(seq 0 89); do
  cp "$bin/${kinds[$((i % ${#kinds[@]}))]}" "$copies/program-$i.exe"
  programs+=("C:\\bench-programs\\program-$i.exe")
done
spawned="$WINEPREFIX/spawned.txt"
rm -f "$spawned"
"$loader" "$bin/bench_processes.exe" spawn ${#programs[@]} "${programs[@]}" >"$spawned" 2>/dev/null </dev/null &
for _ in $(seq 600); do grep -q started "$spawned" 2>/dev/null && break; sleep 0.1; done
sleep 2 # let the last ones load their modules

measured=$(stripped_bench bench_processes.exe)
# Interleaved, so that drift of the machine touches all three alike.
fill_times=() floor_times=() tasklist_times=()
for _ in $(seq "$runs"); do
  fill_times+=("$(wall_seconds "$loader" "$measured" fill)")
  floor_times+=("$(wall_seconds "$loader" "$measured" floor)")
  tasklist_times+=("$(wall_seconds "$loader" tasklist)")
done
fill=$(median "${fill_times[@]}")
floor=$(median "${floor_times[@]}")
tasklist=$(median "${tasklist_times[@]}")

rows=$("$loader" "$measured" fill 2>/dev/null | tr -d '\r')
processes=$("$loader" "$measured" floor 2>/dev/null | tr -d '\r')
ratio() { awk "BEGIN { printf \"%.2f\", $1 / $2 }"; }
echo "Show Programs, $target build under $loader, $(tr -d '\r' <"$spawned"), median of $runs runs:"
echo "  ($rows; the floor saw $processes)"
printf '  fill (collect + list)          %7.3f s   %sx the floor   %sx tasklist\n' "$fill" "$(ratio "$fill" "$floor")" "$(ratio "$fill" "$tasklist")"
printf '  same snapshots, unread (floor) %7.3f s\n' "$floor"
printf '  tasklist (peer)                %7.3f s\n' "$tasklist"
echo "  where a fill's time goes (one run, steps one after another):"
"$loader" "$measured" stages 2>/dev/null | tr -d '\r'

#!/usr/bin/env bash
# The General page's fill as a whole process, against the same process with an
# empty collector, in one run; then the share of each row's probes; then start
# to a filled, visible window against the minimal window program (bench/anchor_window.cpp).
# Usage: bench/general.sh [runs] [i686|x86_64]   (needs the packages scripts/test.sh installs)
#   i686 falls back to the 64-bit build where this machine cannot run 32-bit programs (and says so).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../scripts/lib.sh"
cd "$root"
runs=${1:-7}

bench_in_x_server general "${2:-x86_64}" "$0" "$runs"
trap '"$wineserver" -k 2>/dev/null || true' EXIT

# Interleaved, so that drift of the machine touches both alike; one warm-up each.
"$loader" "$bin/bench_general.exe" fill >/dev/null 2>&1 </dev/null || true
"$loader" "$bin/bench_general.exe" empty >/dev/null 2>&1 </dev/null || true
fill_times=() empty_times=()
for _ in $(seq "$runs"); do
  fill_times+=("$(wall_seconds "$loader" "$bin/bench_general.exe" fill)")
  empty_times+=("$(wall_seconds "$loader" "$bin/bench_general.exe" empty)")
done
fill=$(median "${fill_times[@]}")
empty=$(median "${empty_times[@]}")
echo "General page, $target build under $loader, median of $runs runs:"
printf '  process with the General fill   %7.3f s\n' "$fill"
printf '  same process, empty collector   %7.3f s\n' "$empty"
printf '  General adds                    %7.3f s   (%.2fx the empty process)\n' \
  "$(awk "BEGIN { print $fill - $empty }")" "$(awk "BEGIN { print $fill / $empty }")"
echo
echo "Each row's probes, timed inside one process:"
"$loader" "$bin/bench_general.exe" probes 2>/dev/null </dev/null | tr -d '\r' | sed 's/^/  /'
echo
echo "Start to a filled, visible window:"
program=$(winpath "$shipped")
anchor=$(winpath "$bin/bench_anchor_window.exe")
"$loader" "$bin/bench_startup.exe" "$program" "$anchor" "$runs" 2>/dev/null | tr -d '\r' | sed 's/^/  /'

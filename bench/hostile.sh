#!/usr/bin/env bash
# Hostile machine states, one seed after another: the window test
# HostileGui.SeedsFromEnvironment (tests/gui/HostileGuiTest.cpp) fills a wine
# prefix of its own with 5,000 uninstall keys of every value type, AutoRun values
# and Startup entries pointing at missing, locked and link files, deletes keys
# and starts short-lived processes while the real program fills and refreshes,
# and checks the rows it shows and that it wrote nothing. Prints each seed's
# result with its times, and at the end the seeds that failed: add those to
# kKeptSeeds in the test.
# Usage: bench/hostile.sh [seeds (20)] [first seed (1)] [x86_64|i686]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../scripts/lib.sh"
cd "$root"
count=${1:-20}
first=${2:-1}
bench_in_x_server hostile "${3:-x86_64}" "$0" "$@"
trap '"$wineserver" -k 2>/dev/null || true' EXIT
"$loader" "$bin/wininfo_test_helper.exe" >/dev/null 2>&1 </dev/null || true

echo "Hostile states on the $target build under $loader, seeds $first to $((first + count - 1)):"
failed=()
log="$root/build/bench-hostile.log"
: >"$log"
for seed in $(seq "$first" $((first + count - 1))); do
  start=$(date +%s.%N)
  status=0
  output=$(WININFO_HOSTILE_SEEDS=$seed "$loader" "$bin/gui_tests.exe" --gtest_filter=HostileGui.SeedsFromEnvironment \
    </dev/null 2>/dev/null | tr -d '\r') || status=$?
  end=$(date +%s.%N)
  printf '%s\n' "$output" >>"$log"
  line=$(printf '%s\n' "$output" | grep '^hostile seed' || echo "hostile seed $seed: FAILED before its summary")
  if [ "$status" -ne 0 ]; then
    failed+=("$seed")
    line=${line/: passed/: FAILED}
  fi
  printf "  %s; %s s in all\n" "$line" "$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.1f", b - a }')"
  if [ "$status" -ne 0 ]; then
    printf '%s\n' "$output" | grep -E 'Failure|misses|shows|changed|new |gone ' | head -8 | sed 's/^/      /'
  fi
done
echo "${#failed[@]} of $count seeds failed${failed[*]:+: ${failed[*]}} (full output in $log)"
[ "${#failed[@]}" -eq 0 ]

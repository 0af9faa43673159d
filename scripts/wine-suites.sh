#!/usr/bin/env bash
# Runs the wine suites inside one X server (started by test.sh): each target in
# a fresh copy of the prefix with the test drive letters, with one persistent
# wineserver for the suite, and a private CUPS server whose printers wine lists;
# the printer tests run once more without a default printer and without printers.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"
cd "$root"
summary=${1:-/dev/stdout}
status=0

# The printer tests need a CUPS server; it is ours for this run only.
start_test_cups || { echo "printers: FAILED (cupsd did not start)" >>"$summary"; exit 1; }
trap stop_test_cups EXIT

run_suite() { # target
  local target=$1 prefix="$root/build/$1/wineprefix" loader
  loader=$(loader_of "$target")
  if [ "$target" = i686 ] && ! runs_32bit; then
    echo "$target: built, not run: this machine cannot run 32-bit programs ($loader does not start)" >>"$summary"
    return
  fi
  if ! fresh_prefix "$prefix" 2>"$root/build/$target-prefix-error.txt"; then
    cat "$root/build/$target-prefix-error.txt" >&2
    echo "$target: FAILED, no test ran: $(tail -1 "$root/build/$target-prefix-error.txt")" >>"$summary"
    status=1
    return
  fi
  if [ "$target" = i686 ] && ! runs_32bit "$root/build/i686/bin/wininfo_test_helper.exe" "$prefix"; then
    echo "$target: built, not run: this machine cannot run 32-bit programs ($loader runs none)" >>"$summary"
    return
  fi
  echo "== $target suite ($loader)"
  add_test_drives "$prefix" "$root/build/$target/test-drives"
  WINEPREFIX="$prefix" "$wineserver" -p
  # The first program starts wine's services; they must not inherit a test's
  # output pipe (ctest would wait for them), so start them here.
  if ! WINEPREFIX="$prefix" "$loader" "$root/build/$target/bin/wininfo_test_helper.exe" >/dev/null 2>&1 </dev/null; then
    echo "$target: FAILED, no test ran: $loader could not start a program in $prefix" >>"$summary"
    status=1
    WINEPREFIX="$prefix" "$wineserver" -k 2>/dev/null
    return
  fi
  set_test_printers WinInfo_Beta WinInfo_Alpha WinInfo_Beta
  if ctest --test-dir "build/$target" --output-on-failure -j 1 --timeout 600 </dev/null; then
    echo "$target: passed ($loader)" >>"$summary"
  else
    # A window test can fail once when wine itself stumbles under load; what fails
    # again on its own, or more than three failing, is a fault. Either way the summary
    # names what failed first.
    local failed="build/$target/Testing/Temporary/LastTestsFailed.log" first
    first=$(sed -n 's/^[0-9]*:\(.*\)$/\1/p' "$failed" | paste -sd ' ')
    echo "== $target: running again what failed: $first"
    if [ "$(wc -l <"$failed")" -le 3 ] && ctest --test-dir "build/$target" --output-on-failure -j 1 --timeout 600 --rerun-failed </dev/null; then
      echo "$target: passed ($loader); failed once, passed when run again alone: $first" >>"$summary"
    else
      echo "$target: FAILED ($loader)" >>"$summary"; status=1
    fi
  fi
  # The printer tests again: printers without a default, and no printers at all.
  local scenario
  for scenario in no-default no-printers; do
    if [ "$scenario" = no-default ]; then set_test_printers "" WinInfo_Alpha WinInfo_Beta; else set_test_printers ""; fi
    echo "== $target printer tests, $scenario"
    if ctest --test-dir "build/$target" --output-on-failure -j 1 --timeout 600 -R Printers </dev/null; then
      echo "$target: printers with $scenario passed" >>"$summary"
    else
      echo "$target: printers with $scenario FAILED" >>"$summary"; status=1
    fi
  done
  WINEPREFIX="$prefix" "$wineserver" -k 2>/dev/null
  WINEPREFIX="$prefix" "$wineserver" -w 2>/dev/null
}

run_suite x86_64
run_suite i686
exit $status

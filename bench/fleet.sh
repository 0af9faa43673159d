#!/usr/bin/env bash
# fleet/load.sql over a fleet made from one real report: N machines with two
# days of reports each (distinct identities, a few programs and AutoRun entries
# changed between the days), loaded into a new database; then the same for 2N.
# Prints each load's time, the time of loading the same folder again, and the
# ratio of 2N to N (linear: about 2).
# Usage: bench/fleet.sh [N]   (default 10000; FLEET_BASE=report.json to start
#   from a report of your own instead of one written here under wine)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../scripts/lib.sh"
cd "$root"
count=${1:-10000}
work="$root/build/bench-fleet"
mkdir -p "$work"

base=${FLEET_BASE:-$work/base.json}
if [ ! -s "$base" ]; then
  # The program's own report of a prefix with as many programs and AutoRun
  # entries as an office machine has.
  BUILD_TARGETS=WinInfo "$root/scripts/build.sh" x86_64 >/dev/null ||
    fail "building WinInfo.exe" "run BUILD_TARGETS=WinInfo scripts/build.sh x86_64 to see the error"
  prefix="$work/prefix"
  fresh_prefix "$prefix" || fail "making the benchmark's wine prefix" "see the line above"
  python3 - "$prefix/drive_c/fleet-bench.reg" <<'PY'
import sys
lines = ["Windows Registry Editor Version 5.00", ""]
base = r"HKEY_LOCAL_MACHINE\SOFTWARE\Microsoft\Windows\CurrentVersion\Uninstall"
for i in range(180):
    lines += [f"[{base}\\Bench.Program.{i:03d}]",
              f'"DisplayName"="Benchmark Program {i:03d} (x64) en-US"',
              f'"Publisher"="Publisher {i % 23} Corporation"',
              f'"DisplayVersion"="{i % 9}.{i % 13}.{i * 7}.0"',
              f'"UninstallString"="MsiExec.exe /X{{{i:08X}-1234-5678-9ABC-DEF012345678}}"', ""]
run = r"HKEY_LOCAL_MACHINE\SOFTWARE\Microsoft\Windows\CurrentVersion\Run"
lines += [f"[{run}]"] + [f'"Bench Agent {i}"="\\"C:\\\\Program Files\\\\Bench {i}\\\\agent.exe\\" /background"'
                         for i in range(12)] + [""]
open(sys.argv[1], "w", newline="\r\n").write("\n".join(lines))
PY
  WINEPREFIX="$prefix" "$wine64" regedit /s 'C:\fleet-bench.reg' >/dev/null 2>&1 </dev/null
  WINEPREFIX="$prefix" WINEDEBUG=-all "$wine64" "$root/build/x86_64/bin/WinInfo.exe" /report "$(WINEPREFIX="$prefix" winpath "$work/base.json")" \
    /format:json >/dev/null 2>&1 </dev/null || fail "writing the base report" "run WinInfo.exe /report under wine by hand"
  WINEPREFIX="$prefix" "$wineserver" -k 2>/dev/null || true
  rm -rf "$prefix"
fi
echo "fleet/load.sql, sqlite3 $(sqlite3 --version | cut -d' ' -f1), $(nproc) cores; each machine 2 reports of $(($(stat -c %s "$base") / 1024)) KB"

# The script as it stands now: an edit while the benchmark runs changes nothing.
cp fleet/load.sql "$work/load.sql"

# timed DATABASE FOLDER: "WALL CPU" seconds of one load (CPU: user and system;
# on a machine shared with other work the wall time can be far above it).
timed() {
  /usr/bin/time -f "%e %U %S" -o "$work/time" sqlite3 -bail "$1" ".param set :folder '$2'" ".read $work/load.sql" \
    >/dev/null </dev/null
  awk '{ printf "%.1f %.1f\n", $1, $2 + $3 }' "$work/time"
}

# load SIZE: prints "SIZE MACHINES REPORTS CHANGES WALL CPU WALL_AGAIN CPU_AGAIN" for a fleet of SIZE machines.
load() {
  local size=$1 folder="$work/fleet-$1" database="$work/fleet-$1.db"
  rm -rf "$folder" "$database"
  python3 "$here/fleet_reports.py" "$base" "$folder" "$size"
  sync
  local first again
  first=$(timed "$database" "$folder")
  again=$(timed "$database" "$folder")
  local machines reports changes
  machines=$(sqlite3 "$database" "SELECT count(*) FROM machines")
  reports=$(sqlite3 "$database" "SELECT count(*) FROM reports")
  changes=$(sqlite3 "$database" "SELECT count(*) FROM changes")
  rm -rf "$folder" "$database"
  echo "$size $machines $reports $changes $first $again"
}

echo "Load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
read -r n n_machines n_reports n_changes n_time n_cpu n_again _ < <(load "$count")
printf '  %6d machines (%d reports, %d changes): %6.1f s (CPU %5.1f s), again %4.1f s\n' \
  "$n_machines" "$n_reports" "$n_changes" "$n_time" "$n_cpu" "$n_again"
read -r m m_machines m_reports m_changes m_time m_cpu m_again _ < <(load $((count * 2)))
printf '  %6d machines (%d reports, %d changes): %6.1f s (CPU %5.1f s), again %4.1f s\n' \
  "$m_machines" "$m_reports" "$m_changes" "$m_time" "$m_cpu" "$m_again"
awk "BEGIN { printf \"  2N / N: %.2f (CPU %.2f)\\n\", $m_time / $n_time, $m_cpu / $n_cpu }"
echo "Load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
if [ "$n_machines" != "$n" ] || [ "$m_machines" != "$m" ]; then
  echo "FAIL: $n_machines and $m_machines machines counted, $n and $m made" >&2
  exit 1
fi

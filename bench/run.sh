#!/usr/bin/env bash
# Benchmarks of the viewer, each against a peer run in the same go; prints figures.
#   1. One fill of Installed Programs with 2,000 uninstall subkeys (a whole process),
#      against wine's own "reg query KEY /s" over the same key, and against a bare
#      loop that only opens each subkey and reads the four values (the floor).
#   2. Start to a filled, visible window, against the minimal window program (bench/anchor_window.cpp).
# Usage: bench/run.sh [runs]   (needs the packages scripts/test.sh installs)
#   Runs the 32-bit build where this machine runs 32-bit programs, else the 64-bit one (and says so).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../scripts/lib.sh"
cd "$root"
runs=${1:-5}

bench_in_x_server run i686 "$0" "$runs"
trap '"$wineserver" -k 2>/dev/null || true' EXIT
prefix=$WINEPREFIX view=/reg:32
[ "$target" = x86_64 ] && view=/reg:64
program=$(winpath "$shipped")
anchor=$(winpath "$bin/bench_anchor_window.exe")
echo "Benchmarks of the $target build under $loader, $runs runs each (medians)."

# 2,000 uninstall subkeys with the values installers usually write.
reg_file="$prefix/drive_c/bench-uninstall.reg"
python3 - "$reg_file" <<'PY'
import sys
lines = ["Windows Registry Editor Version 5.00", ""]
base = r"HKEY_LOCAL_MACHINE\SOFTWARE\Microsoft\Windows\CurrentVersion\Uninstall"
for i in range(2000):
    lines += [f"[{base}\\Bench.Program.{i:04d}]",
              f'"DisplayName"="Benchmark Program {(i * 7919) % 2000:04d}"',
              f'"Publisher"="Publisher {i % 37}"',
              f'"DisplayVersion"="{i % 9}.{i % 13}.{i}"',
              f'"UninstallString"="C:\\\\Program Files\\\\Bench {i}\\\\uninstall.exe /S"',
              f'"InstallLocation"="C:\\\\Program Files\\\\Bench {i}"',
              f'"DisplayIcon"="C:\\\\Program Files\\\\Bench {i}\\\\app.exe,0"',
              f'"EstimatedSize"=dword:{i * 13:08x}',
              '"NoModify"=dword:00000001', '"NoRepair"=dword:00000001',
              f'"InstallDate"="2023{1 + i % 12:02d}{1 + i % 28:02d}"', ""]
open(sys.argv[1], "w", newline="\r\n").write("\n".join(lines))
PY
"$loader" reg import 'C:\bench-uninstall.reg' "$view" >/dev/null 2>&1

fill=$(median_seconds "$runs" "$loader" "$bin/bench_installed.exe" fill)
floor=$(median_seconds "$runs" "$loader" "$bin/bench_installed.exe" floor)
query=$(median_seconds "$runs" "$loader" reg query 'HKLM\SOFTWARE\Microsoft\Windows\CurrentVersion\Uninstall' /s "$view")
rows=$("$loader" "$bin/bench_installed.exe" fill | tr -d '\r')
echo
echo "Installed Programs, 2,000 uninstall subkeys ($rows):"
ratio() { awk "BEGIN { print $1 / $2 }"; }
printf '  fill (collect + sorted list)   %7.3f s   %.2fx of reg query\n' "$fill" "$(ratio "$fill" "$query")"
printf '  bare loop, four values (floor) %7.3f s   %.2fx of reg query\n' "$floor" "$(ratio "$floor" "$query")"
printf '  reg query KEY /s (peer)        %7.3f s\n' "$query"
printf '  fill / floor                   %7.2fx\n' "$(ratio "$fill" "$floor")"

"$loader" reg delete 'HKLM\SOFTWARE\Microsoft\Windows\CurrentVersion\Uninstall' /f "$view" >/dev/null 2>&1 || true
echo
echo "Start to a filled, visible window:"
"$loader" "$bin/bench_startup.exe" "$program" "$anchor" "$runs" </dev/null 2>/dev/null | tr -d '\r' | sed 's/^/  /'

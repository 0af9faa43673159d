#!/usr/bin/env bash
# "Scan Long File" and "Scan File in Use" over a generated tree of 100,000 files
# (1,000 folders of 100 files, three levels deep), each as a whole process,
# against wine's "cmd /c dir /s /b" listing the same tree, interleaved in one run.
# Usage: bench/scans.sh [x86_64|i686] [runs]   (needs the packages scripts/test.sh installs)
#   i686 falls back to the 64-bit build where this machine cannot run 32-bit programs (and says so).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../scripts/lib.sh"
cd "$root"
runs=${2:-3}

bench_in_x_server scans "${1:-x86_64}" "$0" "$@"
trap '"$wineserver" -k 2>/dev/null || true' EXIT
prefix=$WINEPREFIX

# The tree lives in the prefix's C: drive, generated from Linux.
tree="$prefix/drive_c/scan-tree"
python3 - "$tree" <<'PY'
import os, sys
root = sys.argv[1]
for a in range(10):
    for b in range(10):
        for c in range(10):
            folder = os.path.join(root, f"level-{a}", f"folder-{b:02d}", f"leaf-{c:03d}")
            os.makedirs(folder, exist_ok=True)
            for i in range(100):
                with open(os.path.join(folder, f"document-{a}{b}{c}-{i:03d}.txt"), "w") as f:
                    f.write("x")
PY
files=$(find "$tree" -type f | wc -l)
folder='C:\scan-tree'
"$loader" cmd /c exit >/dev/null 2>&1 </dev/null || true

long_times=() inuse_times=() dir_times=()
for _ in $(seq "$runs"); do
  dir_times+=("$(wall_seconds "$loader" cmd /c "dir /s /b $folder > NUL")")
  long_times+=("$(wall_seconds "$loader" "$bin/bench_scans.exe" long "$folder")")
  inuse_times+=("$(wall_seconds "$loader" "$bin/bench_scans.exe" inuse "$folder")")
done
dir=$(median "${dir_times[@]}")
long=$(median "${long_times[@]}")
inuse=$(median "${inuse_times[@]}")
ratio() { awk "BEGIN { printf \"%.2f\", $1 / $2 }"; }
echo "Folder scans of $files files, $target build under $loader, median of $runs runs:"
printf '  Scan Long File (walk, length test)     %7.3f s   %sx dir /s /b (goal 1.0x)\n' "$long" "$(ratio "$long" "$dir")"
printf '  Scan File in Use (walk, open each)     %7.3f s   %sx dir /s /b (goal 2.0x)\n' "$inuse" "$(ratio "$inuse" "$dir")"
printf '  cmd /c dir /s /b (peer)                %7.3f s\n' "$dir"
"$loader" "$bin/bench_scans.exe" long "$folder" 2>/dev/null | tr -d '\r' | sed 's/^/  long scan found: /'

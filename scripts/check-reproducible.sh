#!/usr/bin/env bash
# Builds the release files (WinInfo.exe, ZipDll.dll, UnzDll.dll and their .debug
# files) of the working tree in two folders of different names and lengths, and
# fails unless they are byte for byte the same. Usage: scripts/check-reproducible.sh [x86_64|i686]
#
# Compiles go through ccache where the machine has it, with paths taken relative
# to each copy: a result compiled in the first folder serves the second only
# when nothing of the folder entered it, so the second build mostly relinks and
# the check costs little more than one build. WININFO_REPRO_FULL=1 compiles both from nothing.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
target=${1:-x86_64}
work="$root/build/reproducible"
rm -rf "$work"
folders=("$work/a" "$work/second-folder-with-a-longer-name")
for folder in "${folders[@]}"; do
  mkdir -p "$folder/src"
  (cd "$root" && git ls-files -co --exclude-standard -z | grep -zv '^build/' | xargs -0 cp --parents -t "$folder/src")
  args=(-G Ninja -S "$folder/src" -B "$folder/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF
    -DCMAKE_TOOLCHAIN_FILE="$folder/src/cmake/mingw-$target.cmake")
  if [ "${WININFO_REPRO_FULL:-0}" != 1 ] && command -v ccache >/dev/null 2>&1; then
    args+=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  fi
  CCACHE_BASEDIR="$folder" CCACHE_NOHASHDIR=1 cmake "${args[@]}" >"$folder/configure.log"
  CCACHE_BASEDIR="$folder" CCACHE_NOHASHDIR=1 cmake --build "$folder/build" --target release >"$folder/build.log" ||
    { echo "check-reproducible: the build in $folder failed (see $folder/build.log)" >&2; exit 1; }
done
status=0
for file in WinInfo.exe ZipDll.dll UnzDll.dll WinInfo.exe.debug ZipDll.dll.debug UnzDll.dll.debug; do
  first="${folders[0]}/build/release/$file" second="${folders[1]}/build/release/$file"
  if cmp -s "$first" "$second"; then
    echo "  same: $file $(sha256sum <"$first" | cut -c1-16)"
  else
    echo "  DIFFERENT: $file ($(cmp "$first" "$second" | head -1))"
    status=1
  fi
done
exit $status

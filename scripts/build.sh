#!/usr/bin/env bash
# Configures and builds one target: native | i686 | x86_64. Usage: scripts/build.sh TARGET [cmake args...]
# BUILD_TARGETS="a b" builds only those CMake targets (and what they need) instead of everything.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
target=${1:?target: native, i686 or x86_64}
shift
build="$root/build/$target"
args=(-G Ninja -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo)
case "$target" in
  native) args+=(-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DWININFO_SANITIZE=ON -DWININFO_FUZZ=ON) ;;
  i686) args+=(-DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake") ;;
  x86_64) args+=(-DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-x86_64.cmake") ;;
  *) echo "unknown target $target" >&2; exit 2 ;;
esac
# A compiler cache, where the machine has one, shared by every tree.
if command -v ccache >/dev/null 2>&1; then
  args+=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  # Paths relative to the checkout, so clones and work trees share the cache.
  export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1
fi
if [ ! -f "$build/CMakeCache.txt" ]; then cmake "${args[@]}" "$@"; fi
if [ -n "${BUILD_TARGETS:-}" ]; then
  # shellcheck disable=SC2086 # a list of target names
  cmake --build "$build" -j "$(nproc)" --target $BUILD_TARGETS
else
  cmake --build "$build" -j "$(nproc)"
fi

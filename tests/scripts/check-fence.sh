#!/usr/bin/env bash
# The layer fence refuses each kind of upward include: a copy of the tree gets
# one offending header at a time, and the build of that layer must stop.
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
work="$root/build/fence-check"
src="$work/src"
build="$work/build"
rm -rf "$work"
mkdir -p "$src"
(cd "$root" && git ls-files -co --exclude-standard -z | grep -zv '^build/' | xargs -0 cp --parents -t "$src")
failures=0

configure() {
  cmake -G Ninja -S "$src" -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
    -DCMAKE_TOOLCHAIN_FILE="$src/cmake/mingw-x86_64.cmake" >"$work/configure.log" 2>&1
}
# expect_refused WHAT FILE CONTENT TARGET MESSAGE: the build of TARGET fails with MESSAGE.
expect_refused() {
  local what=$1 file=$2 content=$3 target=$4 message=$5
  printf '%s\n' "$content" >"$src/$file"
  if cmake --build "$build" --target "$target" >"$work/out.log" 2>&1; then
    echo "  FAILED: $what: the build accepted it"; failures=$((failures + 1))
  elif ! grep -q -- "$message" "$work/out.log"; then
    echo "  FAILED: $what: the build failed for another reason:"; tail -5 "$work/out.log"; failures=$((failures + 1))
  else
    echo "  ok: $what is refused"
  fi
  rm -f "$src/$file"
}

if ! configure || ! cmake --build "$build" --target wininfo_fence_platform wininfo_fence_tools wininfo_fence_inventory \
    wininfo_fence_sysinfo wininfo_fence_ui wininfo_fence_zip wininfo_fence_relative >"$work/out.log" 2>&1; then
  echo "  FAILED: the untouched tree does not pass its own fence:"; tail -20 "$work/configure.log" "$work/out.log"
  exit 1
fi
echo "  ok: the tree as it is passes the fence"
expect_refused "tools/ including the window's control ids" tools/FenceProbe.h \
  '#include "app/ControlIds.h"' wininfo_fence_tools "app/ControlIds.h: No such file"
expect_refused "a platform/ header including a window" platform/FenceProbe.h \
  '#include "app/pages/Page.h"' wininfo_fence_platform "app/pages/Page.h: No such file"
expect_refused "the ZIP libraries including the program" ziplibs/FenceProbe.h \
  '#include "app/pages/Page.h"' wininfo_fence_zip "app/pages/Page.h: No such file"
expect_refused "inventory/ including sysinfo/" inventory/FenceProbe.h \
  '#include "sysinfo/SystemProbes.h"' wininfo_fence_inventory "sysinfo/SystemProbes.h: No such file"
expect_refused "an include that climbs out with ../" tools/FenceProbe.h \
  '#include "../app/ControlIds.h"' wininfo_fence_relative 'never "../"'
[ "$failures" = 0 ]

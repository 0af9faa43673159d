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

layers="platform tools inventory sysinfo model boxes dialogs editor about notepad app zip"
fence_targets=()
for layer in $layers; do fence_targets+=("wininfo_fence_$layer"); done
if ! configure || ! cmake --build "$build" --target "${fence_targets[@]}" wininfo_fence_relative >"$work/out.log" 2>&1; then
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
expect_refused "the ZIP libraries including a platform piece not made for them" ziplibs/FenceProbe.h \
  '#include "platform/RegKey.h"' wininfo_fence_zip "platform/RegKey.h: No such file"
expect_refused "inventory/ including sysinfo/" inventory/FenceProbe.h \
  '#include "sysinfo/SystemProbes.h"' wininfo_fence_inventory "sysinfo/SystemProbes.h: No such file"
# No collector can show a box: the boxes lie above them.
expect_refused "inventory/ including the message boxes" inventory/FenceProbe.h \
  '#include "tools/ui/MessageDlg.h"' wininfo_fence_inventory "tools/ui/MessageDlg.h: No such file"
expect_refused "sysinfo/ including the routines that show boxes" sysinfo/FenceProbe.h \
  '#include "tools/ui/Utils.h"' wininfo_fence_sysinfo "tools/ui/Utils.h: No such file"
expect_refused "tools/ including the boxes above it" tools/FenceProbe.h \
  '#include "tools/ui/MessageDlg.h"' wininfo_fence_tools "tools/ui/MessageDlg.h: No such file"
# The model under both reports knows no window and shows no box.
expect_refused "the inventory model including the main window" app/model/FenceProbe.h \
  '#include "app/MsWinInfo.h"' wininfo_fence_model "app/MsWinInfo.h: No such file"
expect_refused "the inventory model including the message boxes" app/model/FenceProbe.h \
  '#include "tools/ui/MessageDlg.h"' wininfo_fence_model "tools/ui/MessageDlg.h: No such file"
# The windows, lowest first: dialogs, editor and About box, then the notepad, then the main window.
for below in about dialogs editor; do
  expect_refused "$below/ including the main window's resources" $below/FenceProbe.h \
    '#include "app/res/resource.h"' wininfo_fence_$below "app/res/resource.h: No such file"
  expect_refused "$below/ including the notepad" $below/FenceProbe.h \
    '#include "notepad/Qnotepad.h"' wininfo_fence_$below "notepad/Qnotepad.h: No such file"
done
expect_refused "the dialogs including the editor" dialogs/FenceProbe.h \
  '#include "editor/TextEditor.h"' wininfo_fence_dialogs "editor/TextEditor.h: No such file"
expect_refused "the notepad including the main window" notepad/FenceProbe.h \
  '#include "app/MsWinInfo.h"' wininfo_fence_notepad "app/MsWinInfo.h: No such file"
expect_refused "the notepad including the inventory model" notepad/FenceProbe.h \
  '#include "app/model/Inventories.h"' wininfo_fence_notepad "app/model/Inventories.h: No such file"
expect_refused "the notepad including the About box" notepad/FenceProbe.h \
  '#include "about/AboutBox.h"' wininfo_fence_notepad "about/AboutBox.h: No such file"
# No ".." anywhere in an include's path.
expect_refused "an include that climbs out with ../" tools/FenceProbe.h \
  '#include "../app/ControlIds.h"' wininfo_fence_relative 'never ".."'
expect_refused "an include that climbs out with ./../" tools/FenceProbe.h \
  '#include "./../app/ControlIds.h"' wininfo_fence_relative 'never ".."'
expect_refused "an include that climbs out half way" tools/FenceProbe.h \
  '#include "tools/../../app/ControlIds.h"' wininfo_fence_relative 'never ".."'
expect_refused "an include that climbs out with backslashes" tools/FenceProbe.h \
  '#include "tools\..\app\ControlIds.h"' wininfo_fence_relative 'never ".."'
[ "$failures" = 0 ]

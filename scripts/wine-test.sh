#!/usr/bin/env bash
# Runs some tests of one wine tree while working on it:
#   scripts/wine-test.sh x86_64|i686 [ctest arguments, e.g. -R General]
# in a fresh copy of the prefix with the test drive letters, under its own X
# server and wineserver. No CUPS server: the printer tests skip themselves.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"
cd "$root"
target=${1:?target: x86_64 or i686}
shift
case "$target" in
  x86_64) loader=wine64 ;;
  i686) loader=wine ;;
  *) echo "unknown target $target" >&2; exit 2 ;;
esac
prefix="$root/build/$target/wineprefix"
fresh_prefix "$prefix"
add_test_drives "$prefix" "$root/build/$target/test-drives"
export WINEPREFIX="$prefix"
xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
  wineserver -p
  "/usr/lib/wine/$1" "$2" >/dev/null 2>&1 </dev/null
  shift 2
  ctest --test-dir "$0" --output-on-failure -j 1 --timeout 600 "$@" </dev/null
  status=$?
  wineserver -k 2>/dev/null; wineserver -w 2>/dev/null
  exit $status
' "build/$target" "$loader" "$root/build/$target/bin/wininfo_test_helper.exe" "$@"

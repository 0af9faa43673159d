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
  x86_64 | i686) loader=$(loader_of "$target") ;;
  *) echo "unknown target $target" >&2; exit 2 ;;
esac
if [ "$target" = i686 ] && ! runs_32bit; then
  fail "running the i686 tests" "this machine cannot run 32-bit programs ($loader does not start); run the x86_64 tests"
fi
prefix="$root/build/$target/wineprefix"
fresh_prefix "$prefix" || fail "making the wine prefix" "see the line above"
add_test_drives "$prefix" "$root/build/$target/test-drives"
export WINEPREFIX="$prefix"
xvfb-run -a -s "-screen 0 1920x1080x24" bash -c '
  "$WININFO_WINESERVER" -p
  "$1" "$2" >/dev/null 2>&1 </dev/null
  shift 2
  ctest --test-dir "$0" --output-on-failure -j 1 --timeout 600 "$@" </dev/null
  status=$?
  "$WININFO_WINESERVER" -k 2>/dev/null; "$WININFO_WINESERVER" -w 2>/dev/null
  exit $status
' "build/$target" "$loader" "$root/build/$target/bin/wininfo_test_helper.exe" "$@"

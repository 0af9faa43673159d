#!/usr/bin/env bash
# Installs what is missing, builds every target and runs every test:
# natively (pure code under AddressSanitizer/UBSan), then under wine with Xvfb
# the 64-bit suite, and the 32-bit suite where this machine can run 32-bit programs.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"
cd "$root"

install_missing_packages
"$here/build.sh" native
"$here/build.sh" x86_64
"$here/build.sh" i686

summary="$root/build/test-summary.txt"
: >"$summary"
status=0
echo "== native suite"
if ctest --test-dir build/native --output-on-failure -j "$(nproc)" </dev/null; then
  echo "native: passed" >>"$summary"
else
  echo "native: FAILED" >>"$summary"; status=1
fi

xvfb-run -a -s "-screen 0 1024x768x24" "$here/wine-suites.sh" "$summary" </dev/null || status=1

echo
echo "== Suites run"
cat "$summary"
echo "Screenshots: $root/build/x86_64/screenshots (and build/i686/screenshots when the 32-bit suite ran)"
exit $status

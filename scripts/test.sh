#!/usr/bin/env bash
# Installs what is missing, builds every target and runs every test:
# natively (pure code under AddressSanitizer/UBSan), then under wine with Xvfb
# the 64-bit suite, and the 32-bit suite where this machine can run 32-bit
# programs (elsewhere the 32-bit build is built and linked, and the summary says
# it did not run); last, the scripts' own checks, the reproducible release and
# the signing script.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"
cd "$root"

install_missing_packages || fail "installing the packages" "run 'apt-get update' and try again (as root or with sudo)"
for target in native x86_64 i686; do
  "$here/build.sh" "$target" || fail "building the $target tree" "the compiler's message above says why"
done
if runs_32bit; then
  echo "This machine runs 32-bit programs: the 64-bit and the 32-bit suites run."
else
  echo "This machine cannot run 32-bit programs ($wine32 does not start): the 64-bit suite runs; the 32-bit build is built, not run."
fi

summary="$root/build/test-summary.txt"
: >"$summary"
status=0
echo "== native suite"
if ctest --test-dir build/native --output-on-failure -j "$(nproc)" </dev/null; then
  echo "native: passed" >>"$summary"
else
  echo "native: FAILED" >>"$summary"; status=1
fi

xvfb-run -a -s "-screen 0 1920x1080x24" "$here/wine-suites.sh" "$summary" </dev/null || status=1

echo "== layer fence"
if "$root/tests/scripts/check-fence.sh" </dev/null; then
  echo "fence: passed (each kind of upward include stops the build)" >>"$summary"
else
  echo "fence: FAILED" >>"$summary"; status=1
fi

echo "== source shape"
if "$root/tests/scripts/check-shape.sh" </dev/null; then
  echo "shape: passed (formatted, no file over 600 lines, message loops and handle frees only in platform/)" >>"$summary"
else
  echo "shape: FAILED" >>"$summary"; status=1
fi

echo "== scripts"
if "$root/tests/scripts/check-scripts.sh" </dev/null; then
  echo "scripts: passed (run.sh falls back to the 64-bit build; a prefix that cannot be made fails its suite)" >>"$summary"
else
  echo "scripts: FAILED" >>"$summary"; status=1
fi

echo "== reproducible release"
if "$root/scripts/check-reproducible.sh" x86_64 </dev/null; then
  echo "reproducible: passed (the 64-bit release files built in two folders are the same bytes)" >>"$summary"
else
  echo "reproducible: FAILED" >>"$summary"; status=1
fi

echo "== signing"
if "$root/tests/scripts/check-signing.sh" "$root/build/i686/release" </dev/null; then
  echo "signing: passed (a throwaway certificate signs the release; a changed file fails verification)" >>"$summary"
else
  echo "signing: FAILED" >>"$summary"; status=1
fi

echo
echo "== Suites run"
cat "$summary"
echo "Screenshots: $root/build/x86_64/screenshots (and build/i686/screenshots when the 32-bit suite ran)"
exit $status

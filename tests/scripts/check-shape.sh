#!/usr/bin/env bash
# The shape every source file keeps: formatted with the checked-in style, no
# file over 600 lines, message loops only in platform/, and every UI object and
# handle freed by its owner type in platform/, never by hand.
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
cd "$root"
failures=0
problem() { echo "  FAILED: $*"; failures=$((failures + 1)); }

mapfile -t sources < <(git ls-files -co --exclude-standard '*.cpp' '*.h' | grep -v '^build/')
mapfile -t program < <(printf '%s\n' "${sources[@]}" | grep -Ev '^(tests|bench|platform)/')

unformatted=()
for file in "${sources[@]}"; do
  clang-format --style=file --dry-run -Werror "$file" >/dev/null 2>&1 || unformatted+=("$file")
done
if [ ${#unformatted[@]} -eq 0 ]; then echo "  ok: every file is formatted as .clang-format says"
else problem "not formatted (clang-format -i FILE): ${unformatted[*]}"; fi

long=$(for file in "${sources[@]}"; do
  lines=$(wc -l <"$file"); [ "$lines" -gt 600 ] && echo "$file ($lines lines)"; done)
if [ -z "$long" ]; then echo "  ok: no file over 600 lines"; else problem "files over 600 lines: $long"; fi

loops=$(printf '%s\n' "${sources[@]}" | grep -Ev '^(platform|tests)/' | xargs grep -nE '(GetMessage|PeekMessage)[AW]?\(' || true)
if [ -z "$loops" ]; then echo "  ok: message loops only in platform/"; else problem "a message loop outside platform/: $loops"; fi

frees='\b(DeleteObject|DeleteDC|ReleaseDC|DestroyWindow|DestroyMenu|DestroyIcon|DestroyAcceleratorTable|ImageList_Destroy|FreeLibrary|CloseHandle|FindClose|RegCloseKey|closesocket|GlobalFree|LocalFree|CoTaskMemFree|SysFreeString|VariantClear|FreeSid)\('
raw=$(printf '%s\n' "${program[@]}" | xargs grep -nE "$frees" || true)
if [ -z "$raw" ]; then echo "  ok: no handle freed by hand outside platform/"; else problem "freed by hand: $raw"; fi

[ "$failures" = 0 ]

#!/usr/bin/env bash
# Archives written by other programs, for UnzDll's test: Info-ZIP zip -e, 7-Zip
# with ZipCrypto, and Info-ZIP without a password. Usage: make_outside_archives.sh DIR
set -euo pipefail
out="$1/outside"
rm -rf "$out"
mkdir -p "$out/src"
cd "$out/src"
python3 - <<'PY'
import random
r = random.Random(7)
words = ["alpha ", "beta ", "report ", "line\r\n", "42 ", "C:\\Data\\ "]
open("text.txt", "w", newline="").write("".join(r.choice(words) for _ in range(40000)))
open("noise.bin", "wb").write(bytes(r.getrandbits(8) for _ in range(30000)))
open("empty.txt", "w").close()
PY
zip -q -e -P 'Out-Side!' -6 ../infozip.zip text.txt noise.bin empty.txt
zip -q -6 ../infozip-plain.zip text.txt noise.bin empty.txt
7z a -tzip -mem=ZipCrypto '-pOut-Side!' -bd ../sevenzip.zip text.txt noise.bin empty.txt >/dev/null
ls "$out"

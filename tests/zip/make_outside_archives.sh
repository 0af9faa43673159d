#!/usr/bin/env bash
# Archives written by other programs, for UnzDll's test: Info-ZIP zip -e, 7-Zip
# with ZipCrypto and with AES (256 and 128 bits), Info-ZIP without a password, Info-ZIP with Zip64 records
# (forced, and as it writes them for a stream); and the links that extraction
# must not follow. Usage: make_outside_archives.sh DIR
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
7z a -tzip -mem=AES256 '-pOut-Side!' -bd ../sevenzip-aes256.zip text.txt noise.bin empty.txt >/dev/null
7z a -tzip -mem=AES128 '-pOut-Side!' -bd ../sevenzip-aes128.zip text.txt noise.bin empty.txt >/dev/null
zip -q -fz -e -P 'Out-Side!' -6 ../infozip-zip64.zip text.txt noise.bin empty.txt
zip -q -e -P 'Out-Side!' -6 - - < text.txt > ../infozip-stream.zip
# Links already in an extraction folder, as a wine program sees them: a Unix
# link to a folder (a reparse point there) and one to a file.
mkdir -p ../links/base ../links/elsewhere
echo original > ../links/elsewhere/victim.txt
ln -s ../elsewhere ../links/base/escape
ln -s ../elsewhere/victim.txt ../links/base/victim.txt
# Two files whose names differ only in case, which one archive cannot hold both of.
mkdir -p ../case
echo upper > ../case/REPORT.TXT
echo lower > ../case/report.txt
ls "$out"

#!/usr/bin/env bash
# ZIP benchmark: ZipDll.dll/UnzDll.dll (under wine) against Info-ZIP zip/unzip on a
# deterministic 200 MB corpus of mixed text and binary, same password and level.
# Usage: bench/zip_bench.sh [x86_64|i686] [level] [runs]   (needs the packages scripts/test.sh installs)
#   Each side runs RUNS times (default 3), interleaved; the figures are the medians.
#   i686 falls back to the 64-bit build where this machine cannot run 32-bit programs (and says so).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../scripts/lib.sh"
level=${2:-6}
runs=${3:-3}

bench_in_x_server zip "${1:-x86_64}" "$0" "$@"
trap '"$wineserver" -k' EXIT
work="$root/build/bench"
corpus="$work/corpus"
password='Bench-Pass 1'
mkdir -p "$work"

if [ ! -f "$corpus/.done" ]; then
  echo "Making the corpus (once)..."
  rm -rf "$corpus"; mkdir -p "$corpus"
  python3 - "$corpus" <<'PY'
import os, random, sys
root = sys.argv[1]
r = random.Random(20240517)
words = ("the of and to in is that for it as was with be by on not he this are or his from at which but have an they "
         "you were her she there would their we him been has when who will more no if out so said what up its about "
         "into than them can only other new some could time these two may then do first any my now such like our over "
         "man me even most made after also did many before must through back years where much your way well down should "
         "because each just those people how too little state good very make world still own see men work long get here "
         "between both life being under never day same another know while last might us great old year off come since "
         "against go came right used take three").split()
MB = 1 << 20
def text(n):
    out, size = [], 0
    while size < n:
        line = " ".join(r.choice(words) for _ in range(r.randint(4, 14)))
        line = f"{r.randint(1, 99999):05d} {line.capitalize()}.\r\n"
        out.append(line); size += len(line)
    return "".join(out)[:n].encode()
def records(n):
    out = bytearray()
    i = 0
    while len(out) < n:
        out += i.to_bytes(4, "little") + r.randbytes(4) + bytes(8) + (i * 7 % 256).to_bytes(1, "little") * 8
        i += 1
    return bytes(out[:n])
for i in range(20):   # 100 MB of text
    open(os.path.join(root, f"text{i:02d}.txt"), "wb").write(text(5 * MB))
for i in range(10):   # 50 MB of structured binary
    os.makedirs(os.path.join(root, "data"), exist_ok=True)
    open(os.path.join(root, "data", f"records{i:02d}.bin"), "wb").write(records(5 * MB))
for i in range(5):    # 50 MB that does not compress
    os.makedirs(os.path.join(root, "media"), exist_ok=True)
    open(os.path.join(root, "media", f"noise{i:02d}.bin"), "wb").write(r.randbytes(10 * MB))
PY
  touch "$corpus/.done"
fi
corpus_bytes=$(du -sb --exclude=.done "$corpus" | cut -f1)

"$loader" cmd /c exit >/dev/null 2>&1 </dev/null

now() { date +%s.%N; }
# The marker stays out of the archives; it goes back however the runs end.
mv "$corpus/.done" "$work/.corpus.done"
trap 'mv "$work/.corpus.done" "$corpus/.done" 2>/dev/null; "$wineserver" -k' EXIT
iz_adds=() iz_tests=() our_adds=() our_tests=() our_tests_iz=() iz_tests_ours=()
for _ in $(seq "$runs"); do
  rm -f "$work/infozip.zip" "$work/ours.zip"
  t0=$(now)
  (cd "$corpus/.." && zip -q -r -e -P "$password" "-$level" "$work/infozip.zip" corpus)
  t1=$(now)
  unzip -tq -P "$password" "$work/infozip.zip" >/dev/null
  t2=$(now)
  iz_adds+=("$(awk "BEGIN{print $t1 - $t0}")"); iz_tests+=("$(awk "BEGIN{print $t2 - $t1}")")
  iz_size=$(stat -c %s "$work/infozip.zip")
  out=$("$loader" "$bin/ZipBench.exe" "$(winpath "$corpus")" "$(winpath "$work/ours.zip")" "$level" "$password")
  echo "$out" | grep -q 'test .* ok' || { echo "our archive failed its test: $out"; exit 1; }
  our_adds+=("$(echo "$out" | awk '/^add/ {print $2}')"); our_size=$(echo "$out" | awk '/^add/ {print $3}')
  our_tests+=("$(echo "$out" | awk '/^test/ {print $2}')")
  ours_test_iz=$("$loader" "$bin/ZipBench.exe" x x "$level" "$password" "$(winpath "$work/infozip.zip")")
  our_tests_iz+=("$(echo "$ours_test_iz" | awk '/^test/ {print $2}')")
  t4=$(now); unzip -tq -P "$password" "$work/ours.zip" >/dev/null; t5=$(now)
  iz_tests_ours+=("$(awk "BEGIN{print $t5 - $t4}")")
done
iz_add=$(median "${iz_adds[@]}") iz_test=$(median "${iz_tests[@]}")
our_add=$(median "${our_adds[@]}") our_test=$(median "${our_tests[@]}")
our_test_iz=$(median "${our_tests_iz[@]}") iz_test_ours=$(median "${iz_tests_ours[@]}")

printf '\nZIP benchmark: %s bytes in %s files, level %s, with password, %s build under wine, %s cores, median of %s runs\n' \
  "$corpus_bytes" "$(find "$corpus" -type f ! -name .done | wc -l)" "$level" "$target" "$(nproc)" "$runs"
printf '%-40s %10s %14s\n' "" "seconds" "archive bytes"
printf '%-40s %10.2f %14d\n' "zip -e -$level (Info-ZIP)" "$iz_add" "$iz_size"
printf '%-40s %10.2f %14d\n' "ZipDllExec" "$our_add" "$our_size"
printf '%-40s %10.2f\n' "unzip -t (Info-ZIP) on Info-ZIP's archive" "$iz_test"
printf '%-40s %10.2f\n' "unzip -t (Info-ZIP) on ours" "$iz_test_ours"
printf '%-40s %10.2f\n' "UnzDllExec test on ours" "$our_test"
printf '%-40s %10.2f\n' "UnzDllExec test on Info-ZIP's archive" "$our_test_iz"
printf 'add speed %.2fx Info-ZIP'"'"'s, archive size %.3fx, test time %.2fx unzip -t'"'"'s\n' \
  "$(awk "BEGIN{print $iz_add / $our_add}")" "$(awk "BEGIN{print $our_size / $iz_size}")" "$(awk "BEGIN{print $our_test / $iz_test}")"
printf 'ratios (ours / Info-ZIP): add time %.2f, size %.3f, test time %.2f\n' \
  "$(awk "BEGIN{print $our_add / $iz_add}")" "$(awk "BEGIN{print $our_size / $iz_size}")" "$(awk "BEGIN{print $our_test / $iz_test}")"

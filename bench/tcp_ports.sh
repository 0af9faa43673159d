#!/usr/bin/env bash
# "Test Common Ports" against 127.0.0.1, timed inside the program from the press
# to the last row, against nmap's connect scan of the same 14 ports in the same run:
#   half:     7 ports accept, 7 refuse
#   one-drop: the same, with one refusing port replaced by a full listener whose
#             connection requests are dropped
#   all-drop: every port a full listener (as a host that drops requests looks)
# A dropped request on loopback is a listener with a full accept queue; nmap
# meets the same listeners, so the figures compare, but a real host behind a
# filter would also drop nmap's host discovery (here skipped with -Pn).
# Usage: bench/tcp_ports.sh [runs]   (needs the packages scripts/test.sh installs)
#   Runs the 32-bit build where this machine runs 32-bit programs, else the 64-bit one (and says so).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../scripts/lib.sh"
cd "$root"
runs=${1:-7}

bench_in_x_server tcp i686 "$0" "$runs"
listeners_pid=
cleanup() {
  [ -n "$listeners_pid" ] && kill "$listeners_pid" 2>/dev/null && wait "$listeners_pid" 2>/dev/null
  "$wineserver" -k 2>/dev/null || true
}
trap cleanup EXIT

ports=21,22,23,25,53,80,110,143,443,587,3389,135,1433,1434
for port in ${ports//,/ }; do
  if (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then
    echo "port $port of 127.0.0.1 is in use: the benchmark needs all 14 common ports" >&2
    exit 1
  fi
done

# listen OPEN DROP: holds accepting listeners on the OPEN ports and full ones on the DROP ports (comma lists).
listen() {
  local ready="$WINEPREFIX/listeners-ready"
  rm -f "$ready"
  python3 - "$1" "$2" >"$ready" <<'PY' &
import select, signal, socket, sys
ports = lambda text: [int(p) for p in text.split(",") if p]
held = []
for port in ports(sys.argv[1]):
    s = socket.socket(); s.bind(("127.0.0.1", port)); s.listen(4096); held.append(s)
for port in ports(sys.argv[2]):
    s = socket.socket(); s.bind(("127.0.0.1", port)); s.listen(0); held.append(s)
    while True:  # fill the queue until a request goes unanswered
        c = socket.socket(); c.setblocking(False); held.append(c)
        try: c.connect(("127.0.0.1", port))
        except BlockingIOError: pass
        if not select.select([], [c], [c], 0.3)[1]: break
print("ready", flush=True)
signal.pause()
PY
  listeners_pid=$!
  for _ in $(seq 300); do grep -q ready "$ready" 2>/dev/null && return 0; sleep 0.1; done
  echo "the listeners did not start" >&2
  exit 1
}
unlisten() { kill "$listeners_pid"; wait "$listeners_pid" 2>/dev/null || true; listeners_pid=; }

ratio() { awk "BEGIN { printf \"%.2f\", $1 / $2 }"; }

# scenario NAME OPEN DROP RUNS
scenario() {
  local name=$1 open=$2 drop=$3 n=$4
  listen "$open" "$drop"
  local program=() whole=() nmap_wall=() nmap_self=() line start end out
  # Inside the program: one process, N presses.
  while read -r line; do program+=("${line%% ms*}"); last="$line"; done < <(
    "$loader" "$bin/bench_tcp.exe" common 127.0.0.1 "$n" 2>/dev/null | tr -d '\r')
  for _ in $(seq "$n"); do
    start=$(date +%s.%N)
    out=$(nmap -n -Pn -sT -p "$ports" 127.0.0.1 2>&1)
    end=$(date +%s.%N)
    nmap_wall+=("$(awk "BEGIN { print ($end - $start) * 1000 }")")
    nmap_self+=("$(sed -n 's/.*scanned in \([0-9.]*\) seconds.*/\1/p' <<<"$out" | awk '{ print $1 * 1000 }')")
  done
  local opened
  opened=$(grep -c '/tcp *open ' <<<"$out" || true)
  unlisten
  local p w s
  p=$(median "${program[@]}") w=$(median "${nmap_wall[@]}") s=$(median "${nmap_self[@]}")
  printf '  %-9s Test Common Ports %8.1f ms (%s)\n' "$name" "$p" "${last#* ms, }"
  printf '  %-9s nmap -sT          %8.1f ms whole process, %.0f ms by its own count; %s open\n' "" "$w" "$s" "$opened"
  printf '  %-9s ratio             %8sx nmap (whole process), %sx nmap (its own count)\n' "" "$(ratio "$p" "$w")" "$(ratio "$p" "$s")"
}

echo "Test Common Ports against 127.0.0.1, $target build under $loader, medians of $runs runs;"
echo "connection time-out of the program: 3000 ms. nmap: $(nmap --version | head -1)"
scenario half 21,22,23,25,53,80,110 "" "$runs"
scenario one-drop 21,22,23,25,53,80,110 3389 "$runs"
scenario all-drop "" "$ports" 3

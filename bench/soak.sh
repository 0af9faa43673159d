#!/usr/bin/env bash
# Rounds of everyday use of the real window (Refresh, every page in turn, the
# report saved and opened in the notepad and closed, the About box opened and
# closed, "Go" on the TCP Port page against a loopback listener, Ctrl+C on a
# row), with the program's resident anonymous memory (RssAnon of its wine
# process) at every twentieth round, against a second copy left idle as long.
# Goals: under 2 MB gained after round 20; the window answers within 1 s.
# Usage: bench/soak.sh [rounds (200)] [i686|x86_64]   (needs the packages scripts/test.sh installs)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../scripts/lib.sh"
cd "$root"
rounds=${1:-200}
bench_in_x_server soak "${2:-i686}" "$0" "$@"
echo "Soak of the $target build under $loader, $rounds rounds:"
status=0
# Line by line as the rounds go (the programs it starts keep the pipe open until they end).
"$loader" "$bin/bench_soak.exe" "$rounds" </dev/null 2>/dev/null | stdbuf -oL tr -d '\r' | sed -u 's/^/  /' || status=$?
"$wineserver" -k 2>/dev/null || true
exit "$status"

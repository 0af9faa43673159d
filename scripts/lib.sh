# Shared by the scripts: package installation and wine prefixes.
# shellcheck shell=bash

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="

packages=(cmake ninja-build ccache g++ clang libclang-rt-14-dev python3 python3-jsonschema sqlite3
  g++-mingw-w64-i686-posix g++-mingw-w64-x86-64-posix binutils-mingw-w64 libz-mingw-w64-dev googletest
  wine wine64 wine32:i386 xvfb xauth imagemagick cups printer-driver-cups-pdf libcups2:i386 zip unzip p7zip-full
  poppler-utils nmap osslsigncode openssl fonts-wqy-microhei)

as_root() {
  if [ "$(id -u)" = 0 ]; then "$@"; else sudo "$@"; fi
}

# Installs whatever of the packages above is missing (Debian 12).
install_missing_packages() {
  local missing=()
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  if ! dpkg --print-foreign-architectures | grep -qx i386; then as_root dpkg --add-architecture i386; fi
  as_root env DEBIAN_FRONTEND=noninteractive apt-get update -q </dev/null
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}" </dev/null
}

# Wine's programs by their full paths. "wine", "wineboot" and "winepath" on PATH
# choose the 32-bit loader whenever the 32-bit package is installed, even on a
# kernel that cannot run it; the 64-bit loader makes and edits prefixes, and a
# 64-bit prefix runs 32-bit programs wherever the kernel can. A check may stand
# in a 32-bit loader that fails as it does on such a kernel (WININFO_WINE32).
export WININFO_WINE64=${WININFO_WINE64:-/usr/lib/wine/wine64}
export WININFO_WINE32=${WININFO_WINE32:-/usr/lib/wine/wine}
export WININFO_WINESERVER=${WININFO_WINESERVER:-/usr/lib/wine/wineserver64}
wine64=$WININFO_WINE64
wine32=$WININFO_WINE32
wineserver=$WININFO_WINESERVER

# fail STEP ADVICE: ends the script with one line naming the step and what to do.
fail() {
  echo "$(basename "$0"): $1 failed: $2" >&2
  exit 1
}

# loader_of TARGET: the loader that runs that build's programs.
loader_of() {
  if [ "$1" = i686 ]; then echo "$wine32"; else echo "$wine64"; fi
}

# Whether this machine runs 32-bit Windows programs, decided once per run and
# passed on to the scripts it starts (kernel support for 32-bit code varies):
# the 32-bit loader must start, and run PROBE when one is given.
runs_32bit() { # [PROBE.exe PREFIX]
  if [ -z "${WININFO_RUNS_32BIT:-}" ]; then
    WININFO_RUNS_32BIT=no
    if [ -x "$wine32" ] && "$wine32" --version >/dev/null 2>&1 </dev/null; then
      WININFO_RUNS_32BIT=yes
      if [ -n "${1:-}" ] && ! WINEPREFIX="$2" timeout 60 "$wine32" "$1" >/dev/null 2>&1 </dev/null; then
        WININFO_RUNS_32BIT=no
      fi
    fi
    export WININFO_RUNS_32BIT
  fi
  [ "$WININFO_RUNS_32BIT" = yes ]
}

# The build this machine runs: i686 where it runs 32-bit programs, else x86_64.
runnable_target() { # WANTED
  if [ "$1" = i686 ] && ! runs_32bit; then echo x86_64; else echo "$1"; fi
}

# A prefix made once per checkout and copied for each run, so runs start alike.
prefix_template=${WININFO_PREFIX_TEMPLATE:-$root/build/wineprefix-template}

# Makes the template; on failure says why in one line and returns 1.
make_prefix_template() {
  [ -f "$prefix_template/.ready" ] && return 0
  rm -rf "$prefix_template"
  mkdir -p "$(dirname "$prefix_template")"
  echo "Creating the wine prefix template (once)..."
  local log="$prefix_template.log"
  WINEPREFIX="$prefix_template" "$wine64" wineboot -i >"$log" 2>&1 </dev/null
  WINEPREFIX="$prefix_template" "$wineserver" -w >>"$log" 2>&1 </dev/null
  if [ ! -f "$prefix_template/system.reg" ]; then
    echo "wine prefix: '$wine64 wineboot -i' made no prefix in $prefix_template (its output: $log); install wine64 (scripts/test.sh does) and free 2 GB of disk" >&2
    return 1
  fi
  # Without a window manager under Xvfb, unmanaged windows close at once.
  # The info-tip colour of a standard Windows installation (wine's theme makes it white).
  if ! WINEPREFIX="$prefix_template" "$wine64" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >>"$log" 2>&1 </dev/null ||
     ! WINEPREFIX="$prefix_template" "$wine64" reg add 'HKCU\Control Panel\Colors' /v InfoWindow /d '255 255 225' /f >>"$log" 2>&1 </dev/null; then
    echo "wine prefix: '$wine64 reg add' could not set up $prefix_template (its output: $log); remove that folder and run again" >&2
    return 1
  fi
  WINEPREFIX="$prefix_template" "$wineserver" -w >>"$log" 2>&1 </dev/null
  touch "$prefix_template/.ready"
}

# fresh_prefix DIR: DIR becomes a fresh copy of the template; 1 (reason said) when it cannot.
fresh_prefix() {
  make_prefix_template || return 1
  rm -rf "$1"
  if ! cp -a "$prefix_template" "$1"; then
    echo "wine prefix: could not copy $prefix_template to $1; free some disk and run again" >&2
    return 1
  fi
  rm -f "$1/.ready"
}

# Drive letters the drive tests expect, made before wine's services start
# (the mount manager reads the drive types once, when it starts):
# M: a fixed drive on a test folder with serial 0012-ABCD, K: a network drive,
# R: a RAM disk, D: a CD-ROM, F: a floppy (both not listed), N: mapped to a
# folder that does not exist; C: gets the serial 1A2B-3C4D.
add_test_drives() { # PREFIX FOLDER
  local prefix=$1 folder=$2 letter
  rm -rf "$folder"
  mkdir -p "$folder"/m "$folder"/k "$folder"/r "$folder"/d "$folder"/f
  echo 12abcd >"$folder/m/.windows-serial"
  echo 1a2b3c4d >"$prefix/drive_c/.windows-serial"
  for letter in m k r d f; do ln -sfn "$folder/$letter" "$prefix/dosdevices/$letter:"; done
  ln -sfn "$folder/not-there" "$prefix/dosdevices/n:"
  cat >"$folder/drives.reg" <<'REG'
Windows Registry Editor Version 5.00

[HKEY_LOCAL_MACHINE\Software\Wine\Drives]
"m:"="hd"
"n:"="hd"
"k:"="network"
"r:"="ramdisk"
"d:"="cdrom"
"f:"="floppy"
REG
  # The 64-bit regedit: the mount manager reads the 64-bit view.
  WINEPREFIX="$prefix" "$wine64" regedit /s "Z:${folder//\//\\}\\drives.reg" </dev/null >/dev/null 2>&1
  WINEPREFIX="$prefix" "$wineserver" -k 2>/dev/null </dev/null
  WINEPREFIX="$prefix" "$wineserver" -w 2>/dev/null </dev/null
}

# A private CUPS server for the printer tests: its own folder under /tmp, a
# unix socket only (no network), found by wine and lpadmin through CUPS_SERVER.
cups_pid=""
cups_dir=""
start_test_cups() {
  stop_test_cups
  cups_dir=$(mktemp -d /tmp/wininfo-cups.XXXXXX)
  mkdir -p "$cups_dir"/etc/ppd "$cups_dir"/spool/tmp "$cups_dir"/cache "$cups_dir"/run "$cups_dir"/log
  # The filters run as lp: they read the spooled files and write temporary ones.
  chmod 755 "$cups_dir"
  chgrp lp "$cups_dir"/spool
  chmod 1777 "$cups_dir"/spool/tmp
  cat >"$cups_dir/etc/cups-files.conf" <<CONF
ServerRoot $cups_dir/etc
RequestRoot $cups_dir/spool
TempDir $cups_dir/spool/tmp
CacheDir $cups_dir/cache
StateDir $cups_dir/run
AccessLog $cups_dir/log/access_log
ErrorLog $cups_dir/log/error_log
PageLog $cups_dir/log/page_log
ServerBin /usr/lib/cups
DataDir /usr/share/cups
User lp
Group lp
SystemGroup root
Sandboxing Relaxed
CONF
  cat >"$cups_dir/etc/cupsd.conf" <<CONF
LogLevel warn
Listen $cups_dir/run/cups.sock
Browsing No
WebInterface No
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
CONF
  /usr/sbin/cupsd -f -c "$cups_dir/etc/cupsd.conf" -s "$cups_dir/etc/cups-files.conf" \
    </dev/null >"$cups_dir/log/cupsd.out" 2>&1 &
  cups_pid=$!
  export CUPS_SERVER="$cups_dir/run/cups.sock"
  local i
  for i in $(seq 100); do
    lpstat -r >/dev/null 2>&1 && return 0
    sleep 0.2
  done
  echo "cupsd did not start:" >&2
  cat "$cups_dir/log/cupsd.out" "$cups_dir/log/error_log" >&2 2>/dev/null
  return 1
}

stop_test_cups() {
  if [ -n "$cups_pid" ]; then
    kill "$cups_pid" 2>/dev/null
    wait "$cups_pid" 2>/dev/null
  fi
  [ -n "$cups_dir" ] && rm -rf "$cups_dir"
  cups_pid="" cups_dir=""
  unset CUPS_SERVER
}

# set_test_printers DEFAULT NAME...: exactly these CUPS queues, DEFAULT (may be
# empty) the default one; the printer tests read what to expect from the
# environment.
set_test_printers() {
  local default=$1 name
  shift
  for name in $(lpstat -e 2>/dev/null); do lpadmin -x "$name"; done
  for name in "$@"; do
    lpadmin -p "$name" -v cups-pdf:/ -E -P /usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd 2>/dev/null
  done
  [ -n "$default" ] && lpadmin -d "$default"
  export WININFO_TEST_PRINTERS
  WININFO_TEST_PRINTERS=$(IFS=,; echo "$*")
  export WININFO_TEST_DEFAULT_PRINTER=$default
  # Where cups-pdf writes the PDF files (its "Out" setting, for the user printing), as wine names it.
  local out
  out=$(sed -n 's/^Out[[:space:]]\+//p' /etc/cups/cups-pdf.conf 2>/dev/null | tail -1)
  out=${out:-'${HOME}/PDF'}
  out=${out//'${HOME}'/$HOME}
  out=${out//'${USER}'/$(id -un)}
  export WININFO_TEST_PDF_DIR="Z:${out//\//\\}"
}

# For the benchmarks: builds TARGET (x86_64 where 32-bit programs cannot run,
# as the benchmark then says), gives the run a fresh prefix
# build/bench-NAME-prefix and runs the calling script again inside one X server
# with a wineserver of its own (the lists are real windows). Returns only in
# that inner run, with target, loader, bin and WINEPREFIX set.
bench_in_x_server() { # NAME TARGET SCRIPT [ARGS...]
  local name=$1 chosen=$2 script=$3
  shift 3
  if [ -z "${WININFO_BENCH_INNER:-}" ]; then
    local prefix="$root/build/bench-$name-prefix"
    if [ "$chosen" = i686 ] && ! runs_32bit; then
      echo "This machine cannot run 32-bit programs: the benchmark runs the 64-bit build."
      chosen=x86_64
    fi
    "$root/scripts/build.sh" "$chosen" >/dev/null || fail "building the $chosen tree" "run scripts/build.sh $chosen to see the error"
    fresh_prefix "$prefix" || fail "making the benchmark's wine prefix" "see the line above"
    if [ "$chosen" = i686 ] && ! runs_32bit "$root/build/i686/bin/wininfo_test_helper.exe" "$prefix"; then
      echo "The 32-bit loader does not run programs here: the benchmark runs the 64-bit build."
      "$root/scripts/build.sh" x86_64 >/dev/null || fail "building the x86_64 tree" "run scripts/build.sh x86_64 to see the error"
      chosen=x86_64
    fi
    WINEPREFIX="$prefix" "$wineserver" -k 2>/dev/null || true
    WINEPREFIX="$prefix" "$wineserver" -w 2>/dev/null || true
    exec env WININFO_BENCH_INNER=1 WINEPREFIX="$prefix" BENCH_TARGET="$chosen" \
      xvfb-run -a -s "-screen 0 1024x768x24" "$script" "$@"
  fi
  target=$BENCH_TARGET
  loader=$(loader_of "$target")
  bin="$root/build/$target/bin"
  # The program as it ships (stripped): a user never starts the 25 MB file with
  # its debug information, and wine takes measurably longer to start that one.
  shipped="$root/build/$target/release/WinInfo.exe"
  "$wineserver" -p
}

# stripped_bench NAME: a copy of bin/NAME without its debug information, in the
# benchmark's prefix, as the shipped program is (its path). Benchmarks that time
# their own program as a whole process against a peer run this copy.
stripped_bench() {
  local copy="$WINEPREFIX/drive_c/$1"
  "${target}-w64-mingw32-strip" -o "$copy" "$bin/$1"
  echo "$copy"
}

# winpath FILE: the name a wine program gives FILE.
winpath() {
  "$wine64" winepath -w "$1" 2>/dev/null </dev/null
}

# median NUMBER...: the middle value.
median() { printf '%s\n' "$@" | sort -n | sed -n "$((($# + 1) / 2))p"; }

# wall_seconds COMMAND...: the wall time of one run of COMMAND, its output discarded.
wall_seconds() {
  local start end
  start=$(date +%s.%N)
  "$@" >/dev/null 2>&1 </dev/null
  end=$(date +%s.%N)
  awk "BEGIN { print $end - $start }"
}

# median_seconds RUNS COMMAND...: the median wall time of RUNS runs of COMMAND.
median_seconds() {
  local runs=$1 times=()
  shift
  for _ in $(seq "$runs"); do times+=("$(wall_seconds "$@")"); done
  median "${times[@]}"
}

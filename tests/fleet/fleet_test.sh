#!/usr/bin/env bash
# A fleet of three machines, each a wine prefix of its own with its own
# computer name (a private host name: wine takes the name from it) and its own
# programs, AutoRun entries and drives. Each writes its report as text and as
# JSON, that day and the next (one renamed, one with a new program, one without
# one); every JSON report must match the schema and its text twin; then
# check_fleet.py loads them with fleet/load.sql as a share would hold them.
#   tests/fleet/fleet_test.sh WinInfo.exe WINE_LOADER WORK_FOLDER
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../scripts/lib.sh"

winpath_of() { local path=$1; echo "Z:${path//\//\\}"; }

# regedit_import NAME: imports the registry lines on standard input, in the file
# format regedit reads as UTF-16, so that names outside ASCII arrive intact.
regedit_import() {
  { printf 'Windows Registry Editor Version 5.00\r\n\r\n'; sed 's/$/\r/'; } | iconv -f UTF-8 -t UTF-16 >"$FLEET_WORK/$1.reg"
  "$wine64" regedit /s "$(winpath_of "$FLEET_WORK/$1.reg")" >/dev/null 2>&1 </dev/null
}

# program KEY NAME VERSION: an installed program's uninstall key.
program() {
  printf '[HKEY_LOCAL_MACHINE\\%s\\%s]\n"DisplayName"="%s"\n"Publisher"="Fleet"\n"DisplayVersion"="%s"\n' \
    "$FLEET_UNINSTALL" "$1" "$2" "$3"
  printf '"UninstallString"="C:\\\\Program Files\\\\%s\\\\uninstall.exe /S"\n\n' "$1"
}
run_key='[HKEY_CURRENT_USER\Software\Microsoft\Windows\CurrentVersion\Run]'

# report FILE [ARGUMENTS...]: "WinInfo.exe /report FILE ARGUMENTS" on this machine.
report() {
  local file=$1
  shift
  "$FLEET_LOADER" "$FLEET_EXE" /report "$(winpath_of "$file")" "$@" </dev/null
}
both_reports() { # BASE
  report "$1.txt" 2>>"$FLEET_WORK/wine.log"
  report "$1.json" /format:json 2>>"$FLEET_WORK/wine.log"
}

if [ "${1:-}" = --machine ]; then
  # Inside a private UTS and mount namespace: this machine's name and disks.
  name=$2
  mount --make-rprivate /
  hostname "$name"
  export WINEPREFIX=$FLEET_PREFIX
  # The program's local time is far from UTC, so that a local time in "written" shows.
  export TZ="XYZ-5:45"
  # One wineserver for the whole run: no wait for wine's services after each program.
  "$wineserver" -p
  # Every copy of a prefix has its template's MachineGuid; an installation has its own.
  printf '[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Cryptography]\n"MachineGuid"="%s"\n' \
    "$(cat /proc/sys/kernel/random/uuid)" | regedit_import identity
  case "$name" in
    fleet-alpha)
      {
        program AcmeBackup "Acme Backup Agent" 4.2
        echo "$run_key"
        printf '%s\n' '"AcmeUpdate"="C:\\Acme\\update.exe /quiet, /daily"'
        printf '%s\n' '"Café Größe"="C:\\Outils\\été.exe"'
      } | regedit_import fixtures
      both_reports "$FLEET_WORK/alpha"
      status=0
      report "$FLEET_WORK/alpha.xml" /format:xml 2>"$FLEET_WORK/bad-format.err" || status=$?
      echo "$status" >"$FLEET_WORK/bad-format.status"
      # Later the program is gone: a newer report of the same machine.
      printf '[-HKEY_LOCAL_MACHINE\\%s\\AcmeBackup]\n' "$FLEET_UNINSTALL" | regedit_import uninstalled
      sleep 1 # a later second in "written"
      both_reports "$FLEET_WORK/alpha-later"
      ;;
    fleet-beta)
      {
        program AcmeBackup "Acme Backup Agent" 4.1
        program BetaSuite "Beta Office Suite" 2.0
      } | regedit_import fixtures
      # M: a small disk that is nearly full.
      mount -t tmpfs -o size=4m tmpfs "$FLEET_WORK/beta-disk"
      head -c $((4000 * 1024)) /dev/zero >"$FLEET_WORK/beta-disk/filler"
      both_reports "$FLEET_WORK/beta"
      # The next day the machine has a new name (wine takes it when it starts)
      # and a new AutoRun entry: still the same machine.
      "$wineserver" -k 2>/dev/null || true
      "$wineserver" -w 2>/dev/null || true
      hostname fleet-delta
      "$wineserver" -p
      {
        echo "$run_key"
        printf '%s\n' '"Updater"="C:\\Users\\Public\\updater.exe"'
      } | regedit_import renamed
      both_reports "$FLEET_WORK/beta-later"
      ;;
    fleet-gamma)
      {
        program GammaEdit "Gamma Editor" 1.0
        echo "$run_key"
        printf '%s\n' '"AcmeUpdate"="D:\\Tools\\acme-update.exe"'
      } | regedit_import fixtures
      both_reports "$FLEET_WORK/gamma"
      program GammaTools "Gamma Tools" 2.5 | regedit_import added
      both_reports "$FLEET_WORK/gamma-later"
      ;;
  esac
  # The system's ANSI code page: the text report's where the program runs without UTF-8.
  "$wine64" reg query 'HKLM\System\CurrentControlSet\Control\Nls\CodePage' /v ACP 2>/dev/null </dev/null |
    sed -n 's/.*REG_SZ *\([0-9]*\).*/\1/p' | tr -d '\r' >"$FLEET_WORK/acp"
  "$wineserver" -k 2>/dev/null || true
  "$wineserver" -w 2>/dev/null || true
  exit 0
fi

exe=${1:?WinInfo.exe}
loader=${2:?wine loader}
work=${3:?work folder}
export FLEET_EXE=$exe FLEET_LOADER=$loader
# The registry view the program reads: the 32-bit one for a 32-bit program.
if [ "$(basename "$loader")" = wine ]; then
  export FLEET_UNINSTALL='Software\Wow6432Node\Microsoft\Windows\CurrentVersion\Uninstall'
else
  export FLEET_UNINSTALL='Software\Microsoft\Windows\CurrentVersion\Uninstall'
fi
rm -rf "$work"
mkdir -p "$work"
failed=0

# check MACHINE BASE [EXPECTATIONS...]: the JSON report against the schema and its text twin.
# (COMPUTER=NAME: the name the report must give, when not the machine's first one)
check() {
  local machine=$1 base=$2
  shift 2
  python3 "$here/check_report.py" "$root/fleet/report.schema.json" "$work/$machine/$base.json" \
    "$work/$machine/$base.txt" "$acp" "${COMPUTER:-${machine^^}}" "$@" || failed=1
}

for machine in fleet-alpha fleet-beta fleet-gamma; do
  prefix="$work/$machine-prefix"
  fresh_prefix "$prefix"
  mkdir -p "$work/$machine"
  if [ "$machine" = fleet-beta ]; then
    mkdir -p "$work/$machine/beta-disk"
    ln -sfn "$work/$machine/beta-disk" "$prefix/dosdevices/m:"
  fi
  if ! FLEET_PREFIX=$prefix FLEET_WORK="$work/$machine" unshare -u -m bash "$0" --machine "$machine"; then
    echo "FAIL $machine: its reports could not be written (wine's output: $work/$machine/wine.log)" >&2
    exit 1
  fi
  acp=$(cat "$work/$machine/acp")
  rm -rf "$prefix"
  case "$machine" in
    fleet-alpha)
      check "$machine" alpha --program "Acme Backup Agent" \
        --autorun "AcmeUpdate=C:\\Acme\\update.exe /quiet, /daily" --autorun "Café Größe=C:\\Outils\\été.exe"
      check "$machine" alpha-later --no-program "Acme Backup Agent" --autorun "Café Größe=C:\\Outils\\été.exe"
      # A format the program does not know: exit code 2, one line naming the formats, no file.
      line=$(grep -v '^wine: \|^[0-9a-f]*:\(err\|fixme\|warn\)' "$work/$machine/bad-format.err" || true)
      if [ "$(cat "$work/$machine/bad-format.status")" != 2 ] || [ -e "$work/$machine/alpha.xml" ] ||
         [ "$(printf '%s\n' "$line" | wc -l)" != 1 ] || [[ "$line" != *text*json* ]]; then
        echo "FAIL /format:xml: exit code $(cat "$work/$machine/bad-format.status"), said: $line" >&2
        failed=1
      fi
      ;;
    fleet-beta)
      check "$machine" beta --program "Acme Backup Agent" --program "Beta Office Suite" --no-autorun AcmeUpdate --drive M
      COMPUTER=FLEET-DELTA check "$machine" beta-later --program "Acme Backup Agent" \
        --autorun "Updater=C:\\Users\\Public\\updater.exe" --drive M
      ;;
    fleet-gamma)
      check "$machine" gamma --no-program "Acme Backup Agent" --autorun "AcmeUpdate=D:\\Tools\\acme-update.exe"
      check "$machine" gamma-later --program "Gamma Tools" --program "Gamma Editor"
      ;;
  esac
done

# The share, its reports over two days and files that are not reports, is made
# and loaded by check_fleet.py.
python3 "$here/check_fleet.py" "$root/README.md" "$root/fleet/load.sql" "$work" || failed=1
exit $failed

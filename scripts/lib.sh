# Shared by the scripts: package installation and wine prefixes.
# shellcheck shell=bash

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="

packages=(cmake ninja-build g++ clang libclang-rt-14-dev python3
  g++-mingw-w64-i686-posix g++-mingw-w64-x86-64-posix binutils-mingw-w64 libz-mingw-w64-dev googletest
  wine wine64 wine32:i386 xvfb xauth imagemagick cups printer-driver-cups-pdf zip unzip p7zip-full)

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

# A prefix made once per checkout and copied for each run, so runs start alike.
prefix_template="$root/build/wineprefix-template"

make_prefix_template() {
  [ -f "$prefix_template/.ready" ] && return 0
  rm -rf "$prefix_template"
  echo "Creating the wine prefix template (once)..."
  WINEPREFIX="$prefix_template" wineboot -i >/dev/null 2>&1 </dev/null || true
  # Without a window manager under Xvfb, unmanaged windows close at once.
  WINEPREFIX="$prefix_template" wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1 </dev/null
  # The info-tip colour of a standard Windows installation (wine's theme makes it white).
  WINEPREFIX="$prefix_template" wine reg add 'HKCU\Control Panel\Colors' /v InfoWindow /d '255 255 225' /f >/dev/null 2>&1 </dev/null
  WINEPREFIX="$prefix_template" wineserver -w
  [ -f "$prefix_template/system.reg" ] || { echo "wineboot failed to create a prefix" >&2; return 1; }
  touch "$prefix_template/.ready"
}

# fresh_prefix DIR: DIR becomes a fresh copy of the template.
fresh_prefix() {
  make_prefix_template
  rm -rf "$1"
  cp -a "$prefix_template" "$1"
  rm -f "$1/.ready"
}

# Can this machine run 32-bit Windows programs? (Kernel support for 32-bit code varies.)
can_run_32bit() {
  local probe="$1"
  [ -x /usr/lib/wine/wine ] || return 1
  WINEPREFIX="$2" timeout 60 /usr/lib/wine/wine "$probe" >/dev/null 2>&1 </dev/null
}

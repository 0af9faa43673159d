#!/usr/bin/env bash
# Signs the release files of a folder with Authenticode (osslsigncode) and
# verifies each signature. Usage: scripts/sign-release.sh FOLDER
# The certificate and its password come from the environment, never from the
# repository: WININFO_SIGN_PKCS12 (a .p12/.pfx file with the key and its chain),
# WININFO_SIGN_PASSWORD (its password), WININFO_SIGN_CAFILE (the root the
# signature is verified against; default: the system's), and optionally
# WININFO_SIGN_TIMESTAMP (a time-stamping server's URL).
set -euo pipefail
folder=${1:?usage: sign-release.sh FOLDER}
: "${WININFO_SIGN_PKCS12:?set WININFO_SIGN_PKCS12 to the signing certificate (.p12)}"
: "${WININFO_SIGN_PASSWORD:?set WININFO_SIGN_PASSWORD to the certificate password}"
command -v osslsigncode >/dev/null || { echo "sign-release.sh: osslsigncode missing (apt-get install osslsigncode)" >&2; exit 1; }
ca=${WININFO_SIGN_CAFILE:-/etc/ssl/certs/ca-certificates.crt}
# The password goes through a private file, not the command line other users can read.
secret=$(mktemp)
trap 'rm -f "$secret" "$folder"/*.signing' EXIT
chmod 600 "$secret"
printf '%s' "$WININFO_SIGN_PASSWORD" >"$secret"
timestamp=()
if [ -n "${WININFO_SIGN_TIMESTAMP:-}" ]; then timestamp=(-ts "$WININFO_SIGN_TIMESTAMP"); fi
for file in WinInfo.exe ZipDll.dll UnzDll.dll; do
  path="$folder/$file"
  [ -f "$path" ] || { echo "sign-release.sh: $path missing" >&2; exit 1; }
  osslsigncode sign -pkcs12 "$WININFO_SIGN_PKCS12" -readpass "$secret" -h sha256 -n "Windows INFO @ Lumora" \
    "${timestamp[@]}" -in "$path" -out "$path.signing" >/dev/null
  mv "$path.signing" "$path"
  if ! osslsigncode verify -CAfile "$ca" -in "$path" >"$path.verify.log" 2>&1; then
    echo "sign-release.sh: the signature of $path does not verify (see $path.verify.log)" >&2
    exit 1
  fi
  rm -f "$path.verify.log"
  echo "  signed and verified: $file"
done

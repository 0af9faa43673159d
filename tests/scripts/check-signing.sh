#!/usr/bin/env bash
# scripts/sign-release.sh with a throwaway certificate made here: a copy of a
# release folder is signed and verified; a changed byte in a signed file then
# fails verification; without a certificate the script refuses with its reason.
# Usage: check-signing.sh RELEASE_FOLDER
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
release=${1:-$root/build/x86_64/release}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
problem() { echo "  FAILED: $*"; failures=$((failures + 1)); }

mkdir "$work/release"
cp "$release"/WinInfo.exe "$release"/ZipDll.dll "$release"/UnzDll.dll "$work/release/" ||
  { echo "  FAILED: no release files in $release (build first)"; exit 1; }
openssl req -x509 -newkey rsa:2048 -nodes -keyout "$work/key.pem" -out "$work/cert.pem" -days 2 \
  -subj "/CN=WinInfo throwaway signer" -addext "extendedKeyUsage=codeSigning" >/dev/null 2>&1
openssl pkcs12 -export -inkey "$work/key.pem" -in "$work/cert.pem" -out "$work/signer.p12" \
  -passout pass:"throwaway pw" >/dev/null 2>&1

if WININFO_SIGN_PKCS12="$work/signer.p12" WININFO_SIGN_PASSWORD="throwaway pw" WININFO_SIGN_CAFILE="$work/cert.pem" \
  "$root/scripts/sign-release.sh" "$work/release" >"$work/sign.log" 2>&1; then
  echo "  ok: the release files are signed and their signatures verify"
else
  problem "signing failed: $(cat "$work/sign.log")"
fi
for file in WinInfo.exe ZipDll.dll UnzDll.dll; do
  osslsigncode verify -CAfile "$work/cert.pem" -in "$work/release/$file" >/dev/null 2>&1 ||
    problem "$file carries no signature that verifies"
done

# A byte changed inside the signed code: the signature no longer fits.
printf '\x90' | dd of="$work/release/ZipDll.dll" bs=1 seek=2048 conv=notrunc 2>/dev/null
if osslsigncode verify -CAfile "$work/cert.pem" -in "$work/release/ZipDll.dll" >/dev/null 2>&1; then
  problem "a changed ZipDll.dll still verifies"
else
  echo "  ok: a changed file fails verification"
fi

if env -u WININFO_SIGN_PKCS12 "$root/scripts/sign-release.sh" "$work/release" >"$work/none.log" 2>&1 ||
  ! grep -q "WININFO_SIGN_PKCS12" "$work/none.log"; then
  problem "without a certificate the script did not refuse with its reason"
else
  echo "  ok: without a certificate the script refuses and says what to set"
fi
exit $((failures > 0))

#!/usr/bin/env bash
# Installs what Tallora POS needs to build, run and test on Debian bookworm.
# Safe to run again: it only installs what is missing and says what it does.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
FONTS="$ROOT/assets/fonts"

PACKAGES=(
  build-essential cmake ninja-build ccache pkg-config git
  qt6-base-dev qt6-base-dev-tools libqt6opengl6-dev qt6-svg-dev qt6-charts-dev
  qt6-tools-dev qt6-tools-dev-tools qt6-translations-l10n qt6-qpa-plugins libgl-dev
  libsqlite3-dev sqlite3 libfontconfig-dev libssl-dev libqrencode-dev libxlsxwriter-dev libcups2-dev cups
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  qt6-image-formats-plugins fonts-manrope fonts-noto-color-emoji fontconfig xvfb xauth poppler-utils zbar-tools
  curl ca-certificates
)
# `--format`: also what lays out the sources (`make format`, `make format-check`).
if [ "${1:-}" = "--format" ]; then PACKAGES+=(clang-format); fi

log() { echo "setup: $*"; }

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

missing=()
for pkg in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$pkg")
  fi
done
if [ "${#missing[@]}" -gt 0 ]; then
  log "installing ${missing[*]}"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
else
  log "all Debian packages present"
fi

# Fonts that Debian lacks come from the npm registry (SIL OFL), pinned by version and checked against
# the registry's own sha512 before anything is unpacked. They are fetched as the registry's tarballs:
# no Node.js needed (with it, a third of the packages this machine would install were Node's).
REGISTRY="https://registry.npmjs.org"
ALMARAI_PKG="@expo-google-fonts/almarai@0.4.1"
ALMARAI_URL="$REGISTRY/@expo-google-fonts/almarai/-/almarai-0.4.1.tgz"
ALMARAI_SHA512="99b162cdb6d2f096a99a147afe95982eae58011f825fc5452148cf0b9674608632deb2b3d57d740e75385a28e04404949e20b27f5d15f385b7c2cf8dbedbea08"
RIYAL_PKG="@emran-alhaddad/saudi-riyal-font@1.1.0"
RIYAL_URL="$REGISTRY/@emran-alhaddad/saudi-riyal-font/-/saudi-riyal-font-1.1.0.tgz"
RIYAL_SHA512="e55480c0033aa4cedd037325953121b6a6bf7c6798b916dc8e3ebe5700fb69fcdaf3d8971efd22c154964b551b2cc4a3eb3a418649906de6c58d9fa39849de03"
STAMP="$FONTS/.stamp"
WANT_STAMP="$ALMARAI_PKG $RIYAL_PKG manrope"
if [ -f "$STAMP" ] && [ "$(cat "$STAMP")" = "$WANT_STAMP" ] \
   && [ -f "$FONTS/Almarai-Regular.ttf" ] && [ -f "$FONTS/Almarai-Bold.ttf" ] \
   && [ -f "$FONTS/SaudiRiyal-Regular.ttf" ] && [ -f "$FONTS/Manrope-Regular.ttf" ]; then
  log "fonts present"
else
  log "fetching fonts into assets/fonts"
  mkdir -p "$FONTS/licenses"
  work="$(mktemp -d)"
  trap 'rm -rf "$work"' EXIT
  curl -fsSL --retry 3 -o "$work/almarai.tgz" "$ALMARAI_URL"
  curl -fsSL --retry 3 -o "$work/riyal.tgz" "$RIYAL_URL"
  printf '%s  %s\n' "$ALMARAI_SHA512" "$work/almarai.tgz" "$RIYAL_SHA512" "$work/riyal.tgz" | sha512sum --quiet -c -
  mkdir -p "$work/almarai" "$work/riyal"
  tar -xzf "$work/almarai.tgz" -C "$work/almarai"
  tar -xzf "$work/riyal.tgz" -C "$work/riyal"
  cp "$work/almarai/package/400Regular/Almarai_400Regular.ttf" "$FONTS/Almarai-Regular.ttf"
  cp "$work/almarai/package/700Bold/Almarai_700Bold.ttf" "$FONTS/Almarai-Bold.ttf"
  cp "$work/almarai/package/README.md" "$FONTS/licenses/almarai-README.md"
  cp "$work/riyal/package/fonts/regular/saudi_riyal.ttf" "$FONTS/SaudiRiyal-Regular.ttf"
  for f in LICENSE LICENSE_FONT LICENSE.txt; do
    [ -f "$work/riyal/package/$f" ] && cp "$work/riyal/package/$f" "$FONTS/licenses/saudi-riyal-$f"
  done
  cp /usr/share/fonts/truetype/manrope/Manrope-Regular.ttf "$FONTS/Manrope-Regular.ttf"
  cp /usr/share/fonts/truetype/manrope/Manrope-Bold.ttf "$FONTS/Manrope-Bold.ttf"
  if [ -f /usr/share/doc/fonts-manrope/copyright ]; then
    cp /usr/share/doc/fonts-manrope/copyright "$FONTS/licenses/manrope-copyright"
  fi
  echo "$WANT_STAMP" > "$STAMP"
  log "fonts ready"
fi

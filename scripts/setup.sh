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
  libsqlite3-dev sqlite3 libssl-dev libqrencode-dev libxlsxwriter-dev libcups2-dev cups
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  qt6-image-formats-plugins fonts-manrope fonts-noto-color-emoji fontconfig xvfb xauth poppler-utils zbar-tools
  nodejs npm ca-certificates
)

log() { echo "setup: $*"; }

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

missing=()
for pkg in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$pkg")
  fi
done
# npm may come with Node.js from elsewhere; only ask apt for it when there is no npm at all.
if command -v npm >/dev/null 2>&1; then
  kept=()
  for pkg in "${missing[@]}"; do
    case "$pkg" in nodejs|npm) ;; *) kept+=("$pkg") ;; esac
  done
  missing=("${kept[@]+"${kept[@]}"}")
fi

if [ "${#missing[@]}" -gt 0 ]; then
  log "installing ${missing[*]}"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
else
  log "all Debian packages present"
fi

# Fonts that Debian lacks come from the npm registry (SIL OFL), pinned.
ALMARAI_PKG="@expo-google-fonts/almarai@0.4.1"
RIYAL_PKG="@emran-alhaddad/saudi-riyal-font@1.1.0"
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
  (cd "$work" && npm pack --silent "$ALMARAI_PKG" "$RIYAL_PKG" >/dev/null)
  mkdir -p "$work/almarai" "$work/riyal"
  tar -xzf "$work"/expo-google-fonts-almarai-*.tgz -C "$work/almarai"
  tar -xzf "$work"/emran-alhaddad-saudi-riyal-font-*.tgz -C "$work/riyal"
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

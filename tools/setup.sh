#!/usr/bin/env bash
# Installs every Debian package the project needs. Safe to run again: it only
# calls apt-get when something is missing. Extra packages may be named as
# arguments.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config lld
  libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libpixman-1-dev libfreetype-dev libcairo2-dev libpng-dev zlib1g-dev libicu-dev
  fonts-dejavu-core fonts-dejavu-extra fonts-freefont-ttf xvfb xauth libx11-dev libxtst-dev
  stockfish pgn-extract poppler-utils
  "$@"  # extra packages a caller needs
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"

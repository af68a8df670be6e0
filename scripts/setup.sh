#!/usr/bin/env bash
# Installs what building, running and testing need on a Debian 12 machine.
# Installs only what is missing, so it is quick when everything is there.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git
  libsdl2-dev libvorbis-dev libogg-dev libgtk-3-dev
  libgtest-dev googletest libbenchmark-dev
  xvfb xauth xdotool x11-utils imagemagick sox vorbis-tools
  libfreetype-dev libfontconfig-dev fonts-dejavu-core fonts-ipafont-gothic
  clang-format ccache
)

# One query for every package (a query each took seconds): dpkg-query names
# each installed one; whatever it does not list as installed is missing.
installed="$(dpkg-query -W -f='${Package} ${Status}\n' "${packages[@]}" 2>/dev/null | awk '/ install ok installed$/ {print $1}' || true)"
missing=()
for p in "${packages[@]}"; do
  if ! grep -qxF "$p" <<<"$installed"; then missing+=("$p"); fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

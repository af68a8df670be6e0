#!/usr/bin/env bash
# Installs what the benches compare against but neither the build nor the
# tests need: xdelta3, the peer of patch_bench. Installs only when missing;
# without it patch_bench skips that comparison with a line saying so.
set -euo pipefail
if ! command -v xdelta3 >/dev/null; then
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends xdelta3
fi

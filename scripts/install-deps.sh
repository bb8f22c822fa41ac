#!/usr/bin/env bash
# Installs the Debian packages needed to build, run and test Plumtak.
# Idempotent: packages already present are left as they are.
set -euo pipefail

packages=(
  build-essential cmake pkg-config ninja-build
  qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins qt6-multimedia-dev
  libqt6svg6 libgl-dev
  libsqlite3-dev libsodium-dev libbenchmark-dev libxcb1-dev
  fonts-dejavu-core fonts-liberation2
  dpkg-dev file desktop-file-utils appstream man-db shared-mime-info
  xvfb xauth xdotool openbox x11-utils
  openssh-server openssh-client sshfs
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"

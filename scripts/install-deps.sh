#!/usr/bin/env bash
# Installs the Debian packages needed to build, run and test Plumtak, and the tools the
# README names. Idempotent: packages already present are left as they are.
#   bash scripts/install-deps.sh          build, tests, benchmarks, package checks
#   bash scripts/install-deps.sh --fuzz   also the compiler of the libFuzzer targets
set -euo pipefail

packages=(
  # Build: compiler, CMake with Ninja, Qt 6 (its platform plug-ins and OpenGL headers
  # come with qt6-base-dev), SQLite, libsodium, libxcb; Google Benchmark for bench/.
  build-essential cmake pkg-config ninja-build
  qt6-base-dev qt6-base-dev-tools qt6-multimedia-dev libqt6svg6
  libsqlite3-dev libsodium-dev libxcb1-dev libbenchmark-dev
  # The formatting check of CI (scripts/check-format.sh) and of every commit.
  clang-format
  # Translations: lupdate and lrelease with their CMake functions (qt_add_translations),
  # and Qt's own catalogues, so that its standard buttons and dialogs follow the language.
  qt6-tools-dev qt6-l10n-tools qt6-translations-l10n
  # Faces: offscreen text, and the stand-ins for Times New Roman, Arial and Courier New.
  fonts-dejavu-core fonts-liberation2
  # The registry's shell, which the README and the manual page name.
  sqlite3
  # The package: dpkg-shlibdeps, dpkg-buildflags and dpkg-parsechangelog, the file
  # types CPack reads, the validators of its desktop entry, metainfo, manual page and
  # file type, and lintian.
  dpkg-dev file desktop-file-utils appstream man-db shared-mime-info lintian
  # End-to-end scenarios: the X server, its driver, a window manager and xprop, and
  # ImageMagick's import for the screenshot a failed scenario leaves.
  xvfb xdotool openbox x11-utils imagemagick
  # The screen-reader scenario: a private session bus and AT-SPI's accessibility bus; a
  # notification area for the tray-menu scenarios.
  dbus-daemon at-spi2-core trayer
  # The two-machine scenario: an SSH server on the loopback and sshfs mounts of it.
  openssh-server openssh-client sshfs
  # The export test reads the exported notes with another program's RTF reader.
  pandoc
)
while [ $# -gt 0 ]; do
  case "$1" in
    --fuzz) packages+=(clang libclang-rt-14-dev) ;;
    *) echo "usage: $0 [--fuzz]" >&2; exit 2 ;;
  esac
  shift
done

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
# A fresh machine has no package lists yet; an old list may name versions gone since.
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"

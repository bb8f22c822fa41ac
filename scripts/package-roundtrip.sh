#!/usr/bin/env bash
# Builds the Debian package from an existing build folder, checks it with lintian (any
# error or warning fails; informations are shown, those that stay are overridden in the
# package with their reason), installs it on this machine with apt, checks the installed
# program and desktop entry, removes it again and checks that nothing stays behind. Needs root (or sudo); meant for disposable CI machines.
#   bash scripts/package-roundtrip.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
if dpkg-query -W -f='${Status}' plumtak 2>/dev/null | grep -q 'install ok installed'; then
  echo "plumtak is installed on this machine already; leaving it alone." >&2
  exit 1
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cpack --config "$build/CPackConfig.cmake" -B "$work" >/dev/null
deb="$(ls "$work"/plumtak_*.deb)"

lintian_root=()
if [ "$(id -u)" -eq 0 ]; then lintian_root=(--allow-root); fi
if ! lintian --pedantic --display-info --fail-on error,warning "${lintian_root[@]}" "$deb"; then
  echo "lintian finds errors or warnings in the package" >&2
  exit 1
fi
echo "lintian: no error, no warning"

snapshot() { find /usr /etc /opt /var/lib/dpkg/info -xdev 2>/dev/null | sort; }
export DEBIAN_FRONTEND=noninteractive
# A first installation brings what the package depends on and recommends, which stays
# when the package goes; what is compared below is then the package's own doing.
$SUDO apt-get install -y -qq "$deb" >/dev/null
$SUDO dpkg --remove plumtak >/dev/null
snapshot >"$work/before"
$SUDO apt-get install -y -qq "$deb" >/dev/null

status=0
version="$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM /usr/bin/plumtak --version | sed -n 1p)"
echo "installed: $version"
[ "$version" = "plumtak $(dpkg-deb --field "$deb" Version)" ] || { echo "wrong version" >&2; status=1; }
desktop-file-validate /usr/share/applications/plumtak.desktop || status=1
grep -q 'application/x-plumtak-note:\*\.qz1' /usr/share/mime/globs2 ||
  { echo "the file type is not in the system's database" >&2; status=1; }
man -w plumtak >/dev/null || { echo "man plumtak finds no page" >&2; status=1; }

$SUDO apt-get remove -y -qq plumtak >/dev/null
snapshot >"$work/after"
if ! diff "$work/before" "$work/after"; then
  echo "files left behind or removed by the package" >&2
  status=1
fi
if dpkg-query -W -f='${Status}\n' plumtak 2>/dev/null | grep -qv 'not-installed'; then
  echo "dpkg still knows the package after its removal" >&2
  status=1
fi
if grep -q 'plumtak' /usr/share/mime/globs2; then
  echo "the file type stayed in the system's database" >&2
  status=1
fi
[ $status -eq 0 ] && echo "package round trip: installed, checked and removed without leftovers"
exit $status

#!/usr/bin/env bash
# Installs the Debian packages Tarnwick builds and tests with, and any named
# as arguments. Safe to run again. Waits while another program (an automatic
# update, say) holds the package lock.
set -euo pipefail
packages=(
  cmake ninja-build g++ pkg-config lld
  qt6-base-dev qt6-base-private-dev libqt6sql6-sqlite qt6-webengine-dev qt6-svg-dev qt6-tools-dev
  libqscintilla2-qt6-dev
  libgl-dev
  libbenchmark-dev
  sqlite3
  "$@"
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
if [ "$(id -u)" -ne 0 ]; then
  echo "Run as root: sudo apt-get update && sudo apt-get install -y --no-install-recommends ${missing[*]}" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive

# apt-get, run again while it fails only because another program holds a
# package lock, for up to LOCK_WAIT_SECONDS (30 minutes unless set). apt
# itself waits for the lock of dpkg (DPkg::Lock::Timeout); the loop covers
# the lock of the package lists too.
lock_wait=${LOCK_WAIT_SECONDS:-1800}
apt_get() {
  local errors waited=0 status
  errors=$(mktemp)
  while true; do
    status=0
    apt-get -o DPkg::Lock::Timeout=60 "$@" 2>"$errors" || status=$?
    if [ "$status" -eq 0 ]; then
      cat "$errors" >&2
      rm -f "$errors"
      return 0
    fi
    if ! grep -qiE "could not get lock|unable to acquire|unable to lock" "$errors" || [ "$waited" -ge "$lock_wait" ]; then
      cat "$errors" >&2
      rm -f "$errors"
      return "$status"
    fi
    echo "Another program holds the package lock (an automatic update?): waiting for it to finish..." >&2
    sleep 10
    waited=$((waited + 10))
  done
}
apt_get update
apt_get install -y --no-install-recommends "${missing[@]}"

#!/usr/bin/env bash
# Installs those of the named Debian packages that are missing (as root, or through sudo).
# Another install running at the same time (a second build, the system's own updates) holds
# the package manager's locks: this waits for it instead of failing.
# Usage: scripts/install-packages.sh PACKAGE...
set -euo pipefail
missing=()
for p in "$@"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
((${#missing[@]})) || exit 0
echo "Installing: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi
wait_seconds=${COALSIDE_LOCK_WAIT:-900}
apt() {
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get -o "DPkg::Lock::Timeout=$wait_seconds" "$@"
}
# apt-get waits for dpkg's lock by itself, but not for the package lists' lock of an update.
waited=0
until out=$(apt update -qq 2>&1); do
  if ! grep -qi "lock" <<<"$out" || ((waited >= wait_seconds)); then
    echo "$out" >&2
    exit 1
  fi
  ((waited == 0)) && echo "Another install holds the package lists; waiting for it..."
  sleep 5
  waited=$((waited + 5))
done
apt install -y -qq "${missing[@]}"

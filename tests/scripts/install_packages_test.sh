#!/usr/bin/env bash
# scripts/install-packages.sh against a stand-in apt-get: it asks apt-get to wait for dpkg's
# lock, waits out a held package-lists lock, and still fails on any other error.
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
fake=$(mktemp -d)
trap 'rm -rf "$fake"' EXIT
# Every package is missing; the calls go to a file; sudo runs its command; sleep is instant.
cat >"$fake/dpkg-query" <<'X'
#!/bin/sh
exit 1
X
cat >"$fake/sudo" <<'X'
#!/bin/sh
exec "$@"
X
cat >"$fake/sleep" <<'X'
#!/bin/sh
exit 0
X
# Fails `update` with a lock message as many times as $fake/held says, or with another error.
cat >"$fake/apt-get" <<X
#!/bin/bash
echo "\$*" >>"$fake/calls"
if [[ " \$* " == *" update "* ]]; then
  held=\$(cat "$fake/held")
  if ((held > 0)); then
    echo \$((held - 1)) >"$fake/held"
    echo "E: Could not get lock /var/lib/apt/lists/lock. It is held by process 4242 (apt-get)" >&2
    exit 100
  fi
  if [ -e "$fake/broken" ]; then echo "E: The repository is not signed." >&2; exit 100; fi
fi
exit 0
X
chmod +x "$fake"/*
run() { PATH="$fake:$PATH" COALSIDE_LOCK_WAIT=60 "$here/scripts/install-packages.sh" demo-package >/dev/null 2>&1; }
fail() { echo "FAIL: $*"; cat "$fake/calls" 2>/dev/null; exit 1; }

# The lists' lock held for three tries: waited out, then the install asks to wait for dpkg's.
echo 3 >"$fake/held"; : >"$fake/calls"
run || fail "a held lock made the install fail"
[ "$(grep -c ' update' "$fake/calls")" -eq 4 ] || fail "expected four updates"
grep -q -- "-o DPkg::Lock::Timeout=60 install -y -qq demo-package" "$fake/calls" ||
  fail "the install does not wait for dpkg's lock"

# A lock held longer than the wait: a failure, reported.
echo 1000 >"$fake/held"; : >"$fake/calls"
if run; then fail "a lock never released counted as installed"; fi

# Any other error fails at once.
echo 0 >"$fake/held"; : >"$fake/calls"; touch "$fake/broken"
if run; then fail "a broken update counted as installed"; fi
[ "$(grep -c ' update' "$fake/calls")" -eq 1 ] || fail "another error was retried"
echo "ok"

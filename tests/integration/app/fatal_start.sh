#!/usr/bin/env bash
# Without a display the window shell cannot start: the program says so in one line on standard
# error and stops with a failure status that is none of 0, 2 and 101.
set -euo pipefail
program=$1
set +e
err=$(env -u DISPLAY -u WAYLAND_DISPLAY ORVAK_SHARED_SIGNIN=0 "$program" 2>&1 >/dev/null)
status=$?
set -e
case $status in 0 | 2 | 101) echo "FAIL: exit status $status"; exit 1 ;; esac
case $err in
  "error while running orvak desktop shell: "?*) ;;
  *) echo "FAIL: stderr was: $err"; exit 1 ;;
esac
[ "$(printf '%s\n' "$err" | grep -c .)" -eq 1 ] || { echo "FAIL: more than one line: $err"; exit 1; }
echo "ok: $err (status $status)"

#!/usr/bin/env bash
# Runs a command on an X server of its own (Xvfb), ended with the command; exits with the
# command's status.
#
#   scripts/with-x.sh COMMAND [ARGS...]
#
# The server takes a display number nobody uses (-displayfd) and asks no authorisation. Not
# xvfb-run: its number is chosen by the lock files in /tmp alone, so a server another view of
# /tmp cannot see (a container beside us) may hold the same number's abstract socket, and the
# command's clients then reach that server and are refused.
set -euo pipefail
. "$(dirname "$0")/../tests/xvfb/wait_for_window.sh"
work="$(mktemp -d)"
xvfb=""
trap '[ -n "$xvfb" ] && { kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null; }; rm -rf "$work"' EXIT
start_own_x_server "$work"
if [ ! -s "$work/display" ] || ! xdpyinfo -display "$display" >/dev/null 2>&1; then
  echo "with-x.sh: Xvfb did not start, or does not answer on $display" >&2
  exit 1
fi
status=0
DISPLAY="$display" "$@" || status=$?
exit "$status"

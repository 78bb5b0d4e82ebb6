#!/bin/bash
# Runs one test executable on a real X display with a window manager: a
# private Xvfb (1920x1080) and openbox, for the tests that need what only a
# real window has (palette and fonts as drawn, raising, the window manager's
# close request). Then as run-test.sh does: a sandbox of its own.
# Without Xvfb or openbox the test still runs offscreen, and its X cases skip
# (BM_TEST_X11 stays unset).
set -u
here="$(cd "$(dirname "$0")" && pwd)"
if ! command -v Xvfb >/dev/null || ! command -v openbox >/dev/null; then
  exec "$here/run-test.sh" "$@"
fi
work="$(mktemp -d "${TMPDIR:-/tmp}/bm-x11.XXXXXX")"
xpid=""; wmpid=""
cleanup() {
  [ -n "$wmpid" ] && kill "$wmpid" 2>/dev/null
  [ -n "$xpid" ] && kill "$xpid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
# -displayfd: the server picks a free display and writes its number when ready.
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp -ac >"$work/xvfb.log" 2>&1 &
xpid=$!
exec 3>&-
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
if [ ! -s "$work/display" ]; then
  echo "run-test-x11: Xvfb did not start; running offscreen" >&2
  exec "$here/run-test.sh" "$@"
fi
display=":$(head -n1 "$work/display")"
HOME="$work" DISPLAY="$display" openbox --sm-disable >"$work/openbox.log" 2>&1 &
wmpid=$!
# The window manager is ready once it names itself on the root window.
for _ in $(seq 100); do
  DISPLAY="$display" xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.05
done
# Under the sanitizers: the X plugin's libraries keep some memory to the end.
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$here/lsan-x11.supp"
BM_TEST_X11="$display" "$here/run-test.sh" "$@"

#!/bin/bash
# Runs one test executable on a real X display with a window manager: a
# private Xvfb (1920x1080) and openbox, for the tests that need what only a
# real window has (palette and fonts as drawn, raising, the window manager's
# close request, the session protocol). Then as run-test.sh does: a sandbox
# of its own.
# Without Xvfb or openbox installed the test still runs offscreen, and its X
# cases skip (BM_TEST_X11 stays unset). Installed, they must come up: the
# display and the window manager are waited for (a loaded machine may be
# slow), and if either does not come within the bound the run fails, saying
# why, instead of going on without it.
set -u
here="$(cd "$(dirname "$0")" && pwd)"
if ! command -v Xvfb >/dev/null || ! command -v openbox >/dev/null; then
  exec "$here/run-test.sh" "$@"
fi
# Seconds; a wait ends as soon as what it waits for is there.
bound="${BM_TEST_X11_BOUND:-120}"
work="$(mktemp -d "${TMPDIR:-/tmp}/bm-x11.XXXXXX")"
xpid=""; wmpid=""
cleanup() {
  [ -n "$wmpid" ] && kill "$wmpid" 2>/dev/null
  [ -n "$xpid" ] && kill "$xpid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "run-test-x11: $1" >&2
  for log in "$work"/*.log; do
    [ -s "$log" ] && { echo "--- $(basename "$log"):" >&2; tail -n 20 "$log" >&2; }
  done
  exit 1
}
# Polls `test` every 50 ms until it holds, while process `pid` lives, at most
# `bound` seconds.
attendre() {
  local pid="$1" test="$2" debut=$SECONDS
  until eval "$test"; do
    kill -0 "$pid" 2>/dev/null || return 2
    ((SECONDS - debut >= bound)) && return 1
    sleep 0.05
  done
}

# -displayfd: the server picks a free display and writes its number when ready.
# -noreset: by default the server resets when its last client leaves, and a
# client whose connection it has taken but not yet set up is dropped by that
# reset; our own looks for the window manager (xprop) come and go while
# openbox connects, so openbox could be dropped and never start.
exec 3>"$work/display"
Xvfb -displayfd 3 -noreset -screen 0 1920x1080x24 -nolisten tcp -ac >"$work/xvfb.log" 2>&1 &
xpid=$!
exec 3>&-
attendre "$xpid" '[ -s "$work/display" ]'
case $? in
  1) fail "Xvfb did not give its display within ${bound} s" ;;
  2) fail "Xvfb ended before giving its display" ;;
esac
display=":$(head -n1 "$work/display")"
HOME="$work" DISPLAY="$display" openbox --sm-disable >"$work/openbox.log" 2>&1 &
wmpid=$!
# The window manager is ready once it has named itself: the root window
# points to its check window, and that window carries its name.
wm_nomme() {
  local id
  id="$(DISPLAY="$display" xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null |
        sed -n 's/.*window id # \(0x[0-9a-fA-F]*\).*/\1/p')"
  [ -n "$id" ] && DISPLAY="$display" xprop -id "$id" _NET_WM_NAME 2>/dev/null | grep -q '= "'
}
attendre "$wmpid" wm_nomme
case $? in
  1) fail "the window manager (openbox) did not name itself on $display within ${bound} s" ;;
  2) fail "the window manager (openbox) ended before naming itself on $display" ;;
esac
# Under the sanitizers: the X plugin's libraries keep some memory to the end.
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$here/lsan-x11.supp"
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}suppressions=$here/asan-x11.supp"
BM_TEST_X11="$display" "$here/run-test.sh" "$@"

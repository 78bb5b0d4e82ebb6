#!/bin/bash
# Runs one test executable in a sandbox of its own: a temporary HOME and XDG
# folders, offscreen platform with a 1920x1080 screen, UTC and C.UTF-8.
set -u
here="$(cd "$(dirname "$0")" && pwd)"
sandbox="$(mktemp -d "${TMPDIR:-/tmp}/bm-test.XXXXXX")"
trap 'chmod -R u+rwX "$sandbox" 2>/dev/null; rm -rf "$sandbox"' EXIT
mkdir -p "$sandbox/home" "$sandbox/config" "$sandbox/data" "$sandbox/cache" "$sandbox/runtime" "$sandbox/tmp"
chmod 700 "$sandbox/runtime"
export HOME="$sandbox/home"
export XDG_CONFIG_HOME="$sandbox/config"
export XDG_DATA_HOME="$sandbox/data"
export XDG_CACHE_HOME="$sandbox/cache"
export XDG_RUNTIME_DIR="$sandbox/runtime"
export TMPDIR="$sandbox/tmp"
export BM_TEST_SANDBOX="$sandbox"
export QT_QPA_PLATFORM="offscreen:configfile=$here/screen.json"
# run-test-x11.sh gives a real display with a window manager.
if [ -n "${BM_TEST_X11:-}" ]; then
  export QT_QPA_PLATFORM=xcb
fi
export TZ=UTC
export LANG=C.UTF-8
export LC_ALL=C.UTF-8
export LANGUAGE=
# Nothing of the desktop the tests were started from: its display, bus and
# session manager.
unset DISPLAY WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS SESSION_MANAGER
if [ -n "${BM_TEST_X11:-}" ]; then
  export DISPLAY="$BM_TEST_X11"
  # No session bus here: without an address, D-Bus would look for one through
  # the X display (X11 autolaunch), and may start one.
  export DBUS_SESSION_BUS_ADDRESS="unix:path=$sandbox/no-session-bus"
fi
cd "$sandbox/tmp"
# As root, permission checks pass whatever the mode bits say, and the tests of
# refused access would be skipped: run as an unprivileged user when it can
# reach the test executable.
if [ "$(id -u)" = 0 ] && [ -z "${BM_TEST_AS_ROOT:-}" ] && command -v setpriv >/dev/null &&
   setpriv --reuid=65534 --regid=65534 --clear-groups test -x "$1"; then
  chown -R 65534:65534 "$sandbox"
  setpriv --reuid=65534 --regid=65534 --clear-groups "$@"
  exit $?
fi
"$@"

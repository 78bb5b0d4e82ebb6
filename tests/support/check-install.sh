#!/bin/bash
# Installs the build into a temporary folder and checks what a desktop needs:
# the program, its menu entry (accepted by desktop-file-validate when the tool
# is present) and the icon that entry names, in every size the resources have.
set -euo pipefail
build="$1"
dest="$(mktemp -d)"
trap 'rm -rf "$dest"' EXIT
DESTDIR="$dest" cmake --install "$build" --prefix /usr >/dev/null
root="$dest/usr"
fail=0
[ -x "$root/bin/brindlemorrow" ] || { echo "program not installed"; fail=1; }
entry="$root/share/applications/brindlemorrow.desktop"
if [ ! -f "$entry" ]; then
  echo "menu entry not installed"
  exit 1
fi
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$entry" || fail=1
fi
icon="$(sed -n 's/^Icon=//p' "$entry")"
for size in 128 256 384; do
  f="$root/share/icons/hicolor/${size}x${size}/apps/$icon.png"
  if [ ! -f "$f" ]; then
    echo "missing icon $f"
    fail=1
  elif command -v file >/dev/null && ! file "$f" | grep -q "$size x $size"; then
    echo "icon $f is not ${size}x${size}"
    fail=1
  fi
done
exit $fail

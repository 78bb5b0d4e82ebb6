#!/bin/bash
# Installs the build into a temporary folder and checks what a desktop needs:
# the program, its menu entry (accepted by desktop-file-validate when the tool
# is present; in the menus, and never the default opener of anything, as gio
# sees it when desktop-file-utils and libglib2.0-bin are present) and the icon
# that entry names, in every size the resources have.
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
# Offered in the menus, never the default opener of folders or of any type,
# even beside a file manager: what gio answers for a desktop that has both.
for key in NoDisplay Hidden; do
  if grep -qi "^$key *= *true" "$entry"; then
    echo "menu entry has $key=true: not in the menus"
    fail=1
  fi
done
if command -v gio >/dev/null && command -v update-desktop-database >/dev/null; then
  xdg="$dest/xdg"
  mkdir -p "$xdg/data/applications" "$xdg/home" "$xdg/config" "$xdg/config-dirs"
  cp "$entry" "$xdg/data/applications/"
  printf '%s\n' '[Desktop Entry]' 'Type=Application' 'Name=Thunar' 'Exec=true %F' \
    'MimeType=inode/directory;application/octet-stream;text/plain;' >"$xdg/data/applications/thunar.desktop"
  update-desktop-database "$xdg/data/applications"
  gio_mime() {
    env -i PATH="$root/bin:/usr/bin:/bin" HOME="$xdg/home" XDG_DATA_HOME="$xdg/home/.local/share" \
      XDG_CONFIG_HOME="$xdg/config" XDG_CONFIG_DIRS="$xdg/config-dirs" XDG_DATA_DIRS="$xdg/data" \
      gio mime "$1" 2>&1 || true
  }
  for type in inode/directory application/octet-stream text/plain; do
    answer="$(gio_mime "$type")"
    answer="${answer%%$'\n'*}"  # the default's line
    if ! grep -q 'thunar\.desktop' <<<"$answer"; then
      echo "beside a file manager, $type opens with: $answer"
      fail=1
    fi
  done
  # Alone, it is the default of nothing at all.
  rm "$xdg/data/applications/thunar.desktop"
  update-desktop-database "$xdg/data/applications"
  if grep -qs 'brindlemorrow\.desktop' "$xdg/data/applications/mimeinfo.cache"; then
    echo "the menu entry is a candidate opener of: $(grep brindlemorrow "$xdg/data/applications/mimeinfo.cache" | cut -d= -f1 | tr '\n' ' ')"
    fail=1
  fi
  answer="$(gio_mime inode/directory)"
  answer="${answer%%$'\n'*}"
  if grep -q 'brindlemorrow' <<<"$answer"; then
    echo "alone, folders open with: $answer"
    fail=1
  fi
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

#!/bin/bash
# The dependency rule of ARCHITECTURE.md, checked on the sources: which
# folders each folder may include, no window folder reaching the main window,
# no raw file-system walk or lstat outside platform/.
set -u
cd "$(dirname "$0")/../.."
fail=0

# folder -> folders its sources may include (itself always).
declare -A allowed=(
  [platform]="resources"
  [texts]=""
  [util]="platform texts"
  [engine]="util platform texts"
  [prefs]="util platform texts"
  [jobs]="util platform"
  [widgets]="util platform texts"
  [app]="widgets engine prefs jobs util platform texts resources"
  [windows]="app widgets engine prefs jobs util platform texts resources tools elementops"
  [tools]="app widgets engine prefs jobs util platform texts resources windows elementops"
  [elementops]="app widgets engine prefs jobs util platform texts resources windows tools"
  [mainwindow]="app widgets engine prefs jobs util platform texts resources windows tools elementops"
  # The start-up is the one folder that knows every window.
  [demarrage]="mainwindow app widgets engine prefs jobs util platform texts resources windows tools elementops"
  [resources]=""
)

for folder in "${!allowed[@]}"; do
  [ -d "$folder" ] || continue
  while IFS= read -r line; do
    file=${line%%:*}
    target=$(sed -E 's/.*#include "([^/"]+)\/.*/\1/' <<<"${line#*:}")
    [ "$target" = "$folder" ] && continue
    case " ${allowed[$folder]} " in
      *" $target "*) ;;
      *) echo "$file includes $target/: not allowed for $folder/"; fail=1 ;;
    esac
  done < <(grep -rHE '^#include "[a-z]+/' --include='*.cpp' --include='*.h' "$folder")
done

# No raw walks or lstat outside platform/ (the tests and benchmarks read trees themselves).
if grep -rnE '(^|[^_a-zA-Z.>])(lstat|fstatat|opendir|fdopendir|readdir|nftw|fts_open)\s*\(' \
     --include='*.cpp' --include='*.h' \
     --exclude-dir=platform --exclude-dir=tests --exclude-dir=bench --exclude-dir='build*' .; then
  echo "file-system walks and lstat belong in platform/"
  fail=1
fi
exit $fail

#!/bin/bash
# The dependency rule of ARCHITECTURE.md, checked on the sources: which
# folders each folder may include, no window folder reaching the main window,
# no circle between files, no raw file-system walk or lstat outside platform/.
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
    [[ ${line#*:} =~ \#include\ \"([^/\"]+)/ ]] || continue
    target=${BASH_REMATCH[1]}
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
# No circle between units (a unit: x.h with its x.cpp). An include is read
# from the repository root, else from the including file's folder; what is
# found in neither (Qt, the system, generated files) is no unit of ours.
sources=$(find . \( -name 'build*' -o -name .git \) -prune -o -type f \( -name '*.h' -o -name '*.cpp' \) -print |
          sed 's|^\./||' | sort)
boucles=$(
  { printf '%s\n--\n' "$sources"
    xargs grep -HE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' <<<"$sources"; } |
  awk '
    !fin { if ($0 == "--") fin = 1; else existe[$0] = 1; next }
    {
      i = index($0, ":"); fichier = substr($0, 1, i - 1)
      if (!match(substr($0, i + 1), /"[^"]+"/)) next
      inc = substr($0, i + 1 + RSTART, RLENGTH - 2)
      dossier = fichier; sub(/[^\/]*$/, "", dossier)
      if (inc in existe) cible = inc; else if ((dossier inc) in existe) cible = dossier inc; else next
      u = fichier; sub(/\.(h|cpp)$/, "", u); v = cible; sub(/\.(h|cpp)$/, "", v)
      if (u != v) print u, v
    }' |
  tsort 2>&1 >/dev/null)
if [ -n "$boucles" ]; then
  # tsort names each loop it meets, its units in include order.
  awk '
    /input contains a loop/ { if (n) print ligne " -> " premier; n = 0; next }
    { sub(/^tsort: /, ""); if (n++) ligne = ligne " -> " $0; else { ligne = "circle between files: " $0; premier = $0 } }
    END { if (n) print ligne " -> " premier }' <<<"$boucles"
  fail=1
fi

exit $fail

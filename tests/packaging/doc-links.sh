#!/usr/bin/env bash
# Checks that the documents as the package installs them link only to each
# other: in DIR/README.md and every .md under DIR/docs/, each relative link
# (a page or a picture, its #anchor left out) names a file or folder that
# is there, within README.md or docs/. DIR is the source tree or an
# installed documentation folder (/usr/share/doc/zorna-data).
set -euo pipefail
dir=$(cd "$1" && pwd)
bad=0
checked=0
while IFS= read -r -d '' page; do
  base=$(dirname "$page")
  # Every "](target)" of the page; a title after the target is left out.
  while IFS= read -r target; do
    target=${target%% *}
    case "$target" in *://* | mailto:* | '#'* | '') continue ;; esac
    path=${target%%#*}
    checked=$((checked + 1))
    resolved=$(realpath -m -s "$base/$path")
    case "$resolved" in
      "$dir/README.md" | "$dir/docs" | "$dir/docs/"*) ;;
      *) echo "${page#"$dir"/}: '$target' leads out of README.md and docs/"; bad=1; continue ;;
    esac
    [ -e "$resolved" ] || { echo "${page#"$dir"/}: '$target' is not there"; bad=1; }
  done < <(grep -o '](\([^)]*\))' "$page" | sed 's/^](\(.*\))$/\1/')
done < <(find -L "$dir/README.md" "$dir/docs" -name '*.md' -print0)
[ "$bad" -eq 0 ] || exit 1
echo "doc-links: $checked links of $dir resolve"

#!/usr/bin/env bash
# The version is written in four places: CMakeLists.txt (the program's
# --version), debian/changelog (the package), the metainfo's latest release
# and the manual page's footer. They must agree.
set -euo pipefail
src=$1
cmake=$(sed -n 's/^project(zorna VERSION \([^ )]*\).*/\1/p' "$src/CMakeLists.txt")
debian=$(sed -n '1s/^zorna (\([^)]*\)).*/\1/p' "$src/debian/changelog")
metainfo=$(grep -o '<release version="[^"]*"' "$src/packaging/"*.metainfo.xml | head -n 1 | sed 's/.*"\(.*\)"/\1/')
man=$(sed -n 's/^\.TH ZORNA 6 [^ ]* "zorna \([^"]*\)".*/\1/p' "$src/packaging/zorna.6")
echo "CMakeLists.txt $cmake, debian/changelog $debian, metainfo $metainfo, zorna.6 $man"
[ -n "$cmake" ] && [ "$debian" = "$cmake" ] && [ "$metainfo" = "$cmake" ] && [ "$man" = "$cmake" ]

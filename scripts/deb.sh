#!/usr/bin/env bash
# Builds the Debian package into build-deb/ (or $1): zorna_VERSION_ARCH.deb
# with its .buildinfo and .changes, and the source package (.dsc and
# .tar.xz). dpkg-buildpackage writes its results beside the tree it builds,
# so the build runs in a copy of the sources, build-deb/zorna-VERSION/,
# which keeps the package's build tree (obj-ARCH/) for checks afterwards.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=$(mkdir -p "${1:-$root/build-deb}" && cd "${1:-$root/build-deb}" && pwd)
version=$(dpkg-parsechangelog -l "$root/debian/changelog" -S Version)
src="$out/zorna-$version"

rm -rf "$src" "$out"/zorna*_"$version"[._]*
mkdir -p "$src"
# The tracked files and the new ones not ignored (no build trees); outside a
# git checkout, everything but the build trees.
if git -C "$root" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  (cd "$root" && git ls-files -z --cached --others --exclude-standard |
     tar --null --ignore-failed-read -T - -cf -) 2>/dev/null | tar -C "$src" -xf -
else
  tar -C "$root" --exclude='./build*' --exclude=./.git -cf - . | tar -C "$src" -xf -
fi

# The source package first, while the copy is clean.
(cd "$out" && dpkg-source -b "zorna-$version")
(cd "$src" && dpkg-buildpackage -us -uc -b -J"${JOBS:-$(nproc)}")
echo "deb: $(ls "$out"/zorna_"$version"_*.deb)"

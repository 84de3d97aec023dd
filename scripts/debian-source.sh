#!/usr/bin/env bash
# Unpacks Debian source packages into WORK/PACKAGE (once: an unpacked one
# stays), through a source list of WORK's own: nothing of the system's apt
# configuration changes. (apt has checked the files against the signed
# index; dpkg-source needs no keyring of its own.)
#   debian-source.sh WORK PACKAGE...
set -euo pipefail
work=$1
shift
apt=$work/apt
opts=(-o "Dir::Etc::SourceList=$apt/sources.list" -o Dir::Etc::SourceParts=/nonexistent
      -o "Dir::State::Lists=$apt/lists" -o APT::Sandbox::User=root)
for package in "$@"; do
  dest=$work/$package
  [ -f "$dest/.unpacked" ] && continue
  mkdir -p "$apt/lists/partial" "$apt/get"
  echo "deb-src http://deb.debian.org/debian bookworm main" >"$apt/sources.list"
  [ -f "$apt/lists/.updated" ] || { apt-get "${opts[@]}" update -qq && touch "$apt/lists/.updated"; }
  rm -rf "$dest" "$apt/get/$package" && mkdir -p "$apt/get/$package"
  (cd "$apt/get/$package" && apt-get "${opts[@]}" source -qq --download-only "$package" &&
    dpkg-source -q --no-check -x ./*.dsc "$dest" >/dev/null)
  touch "$dest/.unpacked"
done

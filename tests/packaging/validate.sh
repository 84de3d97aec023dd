#!/usr/bin/env bash
# Checks one packaging file with the tool a distribution checks it with:
#   validate.sh man FILE        the manual page renders without warnings
#   validate.sh desktop FILE    desktop-file-validate
#   validate.sh metainfo FILE   appstreamcli validate (without network: the
#                               screenshots' addresses are not fetched)
# Exits 77 (skipped) when the tool is not installed, saying so.
set -euo pipefail
kind=$1 file=$2

need() {
  if ! command -v "$1" >/dev/null 2>&1; then
    echo "skipped: $1 is not installed (ZORNA_DEPS=deb bash scripts/deps.sh installs it)"
    exit 77
  fi
}

case "$kind" in
  man)
    need man
    need groff
    # man prints groff's warnings on standard error and exits 0 all the same.
    warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l "$file" 2>&1 >/dev/null)
    if [ -n "$warnings" ]; then
      echo "$file: man warns:"
      echo "$warnings"
      exit 1
    fi
    ;;
  desktop)
    need desktop-file-validate
    out=$(desktop-file-validate "$file" 2>&1) || { echo "$out"; exit 1; }
    # It exits 0 on hints and warnings too; only silence is clean.
    if [ -n "$out" ]; then echo "$out"; exit 1; fi
    ;;
  metainfo)
    need appstreamcli
    appstreamcli validate --no-net --pedantic "$file"
    ;;
  *)
    echo "validate.sh: unknown kind '$kind'" >&2
    exit 2
    ;;
esac
echo "$kind: $file is clean"

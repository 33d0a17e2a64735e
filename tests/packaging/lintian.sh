#!/usr/bin/env bash
# lintian finds no error and no warning in the .deb; its other tags are shown.
# usage: lintian.sh DEB_DIR
set -euo pipefail
source "$(dirname "$0")/lib.sh"
deb_dir=$1
need lintian

shopt -s nullglob
debs=("$deb_dir"/*.deb)
[ ${#debs[@]} -eq 1 ] || fail "expected one .deb in $deb_dir, found ${#debs[@]}"
status=0
# As root it warns that it should not be; the package is only read.
tags=$(lintian --fail-on error,warning --display-info --pedantic "${debs[0]}" 2>/dev/null) || status=$?
echo "lintian $(basename "${debs[0]}"):"
echo "${tags:-no tags}" | sed 's/^/  /'
[ "$status" -ne 2 ] || fail "lintian reports errors or warnings"
[ "$status" -eq 0 ] || fail "lintian could not check the package (status $status)"

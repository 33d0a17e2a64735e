#!/usr/bin/env bash
# The programs need no Qt library, directly or through another library, so
# the daemon, the help and the version start without loading Qt; only the
# window module needs it. Nor does tessivo-mcp need libmicrohttpd at start.
# usage: linkage.sh WINDOW_MODULE|none PROGRAM...
set -euo pipefail
source "$(dirname "$0")/lib.sh"
module=$1
shift
need readelf ldd

needed() { readelf -d "$1" | sed -n 's/.*(NEEDED).*\[\(.*\)\]$/\1/p'; }

for program in "$@"; do
  [ -n "$(needed "$program")" ] || fail "readelf lists no needed library for $program"
  direct=$(needed "$program" | grep -i qt || true)
  [ -z "$direct" ] || fail "$(basename "$program") needs $direct"
  # Everything the loader maps at start, the libraries' own needs included.
  loaded=$(ldd "$program") || fail "ldd $program: $loaded"
  indirect=$(grep -i qt <<<"$loaded" || true)
  [ -z "$indirect" ] || fail "$(basename "$program") loads at start: $indirect"
  # Nor libmicrohttpd and its TLS libraries, which only --http loads.
  http=$(grep -iE 'microhttpd|gnutls' <<<"$loaded" || true)
  [ -z "$http" ] || fail "$(basename "$program") loads at start: $http"
  echo "$(basename "$program"): $(needed "$program" | tr '\n' ' ')"
done

if [ "$module" != none ]; then
  needed "$module" | grep -qx 'libQt6Widgets.so.6' || fail "$(basename "$module") does not need Qt 6 Widgets"
  echo "$(basename "$module"): $(needed "$module" | tr '\n' ' ')"
fi

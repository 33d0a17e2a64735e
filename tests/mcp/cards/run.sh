#!/usr/bin/env bash
# The cards' browser test: installs the pinned packages with `npm ci` into a
# work folder of the build tree and runs test.mjs there on tools/node, with
# the e2e test's schemas and wire tap. Screenshots go to WORK_DIR/screenshots.
# Without Chromium it skips, except under CI, where it fails.
# usage: run.sh WORK_DIR   (TESSIVO_MCP_BIN in the environment)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../../.." && pwd)
work=$1

if ! [ -x /usr/lib/chromium/chromium ] && ! command -v chromium >/dev/null; then
  if [ "${CI:-}" = true ]; then
    echo "FAIL: Debian's chromium is not installed (tools/deps installs it); the cards' browser test needs it" >&2
    exit 1
  fi
  echo "SKIP: Debian's chromium is not installed; tools/deps installs it" >&2
  exit 77
fi
node=$("$repo/tools/node")
export PATH="$(dirname "$node"):$PATH"

mkdir -p "$work"
cp "$here/package.json" "$here/package-lock.json" "$here/test.mjs" "$here/host.js" "$work/"
cp -r "$here/../e2e/wire_schema.mjs" "$here/../e2e/tap.sh" "$here/../e2e/schema" "$work/"
cd "$work"
# Install once per lock file, from the local cache where it can, and try
# again after a network error rather than fail the test.
stamp=node_modules/.installed-lock.json
if ! cmp -s package-lock.json "$stamp" 2>/dev/null; then
  for attempt in 1 2 3; do
    if npm ci --no-audit --no-fund --loglevel=error --prefer-offline --fetch-retries=4; then
      cp package-lock.json "$stamp"
      break
    fi
    if [ "$attempt" -eq 3 ]; then
      echo "npm ci failed three times" >&2
      exit 1
    fi
    echo "npm ci failed (attempt $attempt); trying again" >&2
    sleep $((attempt * 5))
  done
fi
node test.mjs "$work"

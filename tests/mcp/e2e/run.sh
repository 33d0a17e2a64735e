#!/usr/bin/env bash
# The SDK end-to-end test: installs the pinned client with `npm ci` into a work
# folder of the build tree, then runs test.mjs there.
# usage: run.sh WORK_DIR   (TESSIVO_BIN and TESSIVO_MCP_BIN in the environment)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
work=$1

for tool in node npm; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIP: $tool is not installed; the MCP SDK end-to-end test needs Node.js 20 or later and npm" >&2
    exit 77
  fi
done
major=$(node -p 'process.versions.node.split(".")[0]')
if [ "$major" -lt 20 ]; then
  echo "SKIP: Node.js $(node --version) is too old; the MCP SDK end-to-end test needs 20 or later" >&2
  exit 77
fi

mkdir -p "$work"
cp -r "$here/package.json" "$here/package-lock.json" "$here"/*.mjs "$here/tap.sh" "$here/schema" "$work/"
cd "$work"
# The registry is the one thing here that can fail on its own: install once per
# lock file, from the local cache where it can, and try again after a
# network error rather than fail the test.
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
node test.mjs

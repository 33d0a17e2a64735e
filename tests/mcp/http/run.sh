#!/usr/bin/env bash
# The npm-based tests of tessivo-mcp --http: installs the pinned packages with
# `npm ci` into a work folder of the build tree, then runs one script there
# on tools/node's Node.js.
# usage: run.sh WORK_DIR SCRIPT.mjs   (TESSIVO_MCP_BIN in the environment)
# Without Node.js or npm it skips (77), except under CI=true, where it fails.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
work=$1
script=$2

missing() {
  if [ "${CI:-}" = true ]; then
    echo "FAIL: $1" >&2
    exit 1
  fi
  echo "SKIP: $1" >&2
  exit 77
}
command -v npm >/dev/null || missing "npm is not installed; tools/deps installs it"
node=$("$here/../../../tools/node") || missing "no Node.js 22 or later could be had (tools/node)"
export PATH="$(dirname "$node"):$PATH"

mkdir -p "$work"
cp "$here"/package.json "$here"/package-lock.json "$here"/*.mjs "$here"/*.yml "$work/"
cd "$work"
# Several of these tests may install at once: one does, the others wait.
exec 9>.install.lock
flock 9
stamp=node_modules/.installed-lock.json
if ! cmp -s package-lock.json "$stamp" 2>/dev/null; then
  for attempt in 1 2 3; do
    if npm ci --no-audit --no-fund --loglevel=error --prefer-offline --fetch-retries=4; then
      cp package-lock.json "$stamp"
      break
    fi
    [ "$attempt" -eq 3 ] && { echo "npm ci failed three times" >&2; exit 1; }
    echo "npm ci failed (attempt $attempt); trying again" >&2
    sleep $((attempt * 5))
  done
fi
flock -u 9
exec node "$script"

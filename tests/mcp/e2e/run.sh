#!/usr/bin/env bash
# The SDK end-to-end test: installs the pinned client with `npm ci` into a work
# folder of the build tree, then runs test.mjs there.
# usage: run.sh WORK_DIR   (TESSIVO_BIN and TESSIVO_MCP_BIN in the environment)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
work=$1

source "$here/../../support/npm.sh"
missing() { missing_tool "$1; the MCP SDK end-to-end test needs npm and Node.js 22 or later (tools/deps)"; }
command -v npm >/dev/null || missing "npm is not installed"
# A Node.js new enough for the clients, installed from npm's node@22 when the system's is older.
node=$("$here/../../../tools/node") || missing "tools/node found no Node.js 22 or later"
echo "node: $node ($("$node" --version))"
# npm (Debian's a script run by `env node`) and the clients both on that Node.js.
export PATH="$(dirname "$node"):$PATH"

mkdir -p "$work"
cp -r "$here/package.json" "$here/package-lock.json" "$here"/*.mjs "$here/tap.sh" "$here/schema" "$work/"
cd "$work"
npm_ci_once
TESSIVO_SOURCE_DIR=$(cd "$here/../../.." && pwd) "$node" test.mjs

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

source "$here/../../support/npm.sh"
command -v npm >/dev/null || missing_tool "npm is not installed; tools/deps installs it"
node=$("$here/../../../tools/node") || missing_tool "no Node.js 22 or later could be had (tools/node)"
export PATH="$(dirname "$node"):$PATH"

mkdir -p "$work"
cp "$here"/package.json "$here"/package-lock.json "$here"/*.mjs "$here"/*.yml "$work/"
cd "$work"
npm_ci_once
exec node "$script"

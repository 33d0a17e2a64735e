#!/usr/bin/env bash
# Packs tessivo-mcp into tessivo-VERSION-linux-x86_64.mcpb with the official
# mcpb tool (pinned by package-lock.json), after `mcpb validate`, and writes
# the MCP Registry's server.json for it beside the bundle.
# usage: pack.sh MCP_BIN VERSION ICON_SVG OUT_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
mcp_bin=$1 version=$2 svg=$3 out=$4
node=$("$here/../../tools/node")
export PATH="$(dirname "$node"):$PATH"
command -v rsvg-convert >/dev/null || { echo "pack.sh: rsvg-convert is missing (librsvg2-bin)" >&2; exit 1; }

tool=$out/tool
mkdir -p "$tool"
cp "$here/package.json" "$here/package-lock.json" "$tool/"
if ! cmp -s "$tool/package-lock.json" "$tool/node_modules/.installed-lock.json" 2>/dev/null; then
  (cd "$tool" && npm ci --no-audit --no-fund --loglevel=error && cp package-lock.json node_modules/.installed-lock.json)
fi
mcpb=$tool/node_modules/.bin/mcpb

stage=$out/stage
rm -rf "$stage"
mkdir -p "$stage/server"
node "$here/stamp.mjs" manifest "$here/manifest.json" "$stage/manifest.json" "$version"
install -m 755 "$mcp_bin" "$stage/server/tessivo-mcp"
strip "$stage/server/tessivo-mcp"
rsvg-convert --width 512 --height 512 --output "$stage/icon.png" "$svg"

"$mcpb" validate "$stage/manifest.json"
bundle=$out/tessivo-$version-linux-x86_64.mcpb
rm -f "$bundle"
"$mcpb" pack "$stage" "$bundle" >/dev/null
node "$here/stamp.mjs" server "$here/../server.json" "$out/server.json" "$version" "$bundle"
echo "$(basename "$bundle"): $(stat -c %s "$bundle") bytes; server.json beside it"

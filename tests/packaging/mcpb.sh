#!/usr/bin/env bash
# The MCP Bundle as a desktop host meets it: the build target packs it (after
# mcpb validate), the bundle unpacks to a server that answers initialize and
# tools/list over stdio, its icon is 512 px, and server.json names the
# bundle's own SHA-256.
# usage: mcpb.sh BUILD_DIR VERSION
set -euo pipefail
source "$(dirname "$0")/lib.sh"
build=$1 version=$2
need cmake rsvg-convert sha256sum file
cmake --build "$build" --target mcpb
out=$build/packaging/mcpb
bundle=$out/tessivo-$version-linux-x86_64.mcpb
[ -s "$bundle" ] || fail "no bundle at $bundle"

unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
"$out/tool/node_modules/.bin/mcpb" unpack "$bundle" "$unpacked" >/dev/null
file "$unpacked/icon.png" | grep -q '512 x 512' || fail "the icon is not 512 px: $(file "$unpacked/icon.png")"
initialize='{"jsonrpc":"2.0","id":1,"method":"initialize","params":{"protocolVersion":"2025-11-25","capabilities":{}}}'
list='{"jsonrpc":"2.0","id":2,"method":"tools/list"}'
replies=$(printf '%s\n%s\n' "$initialize" "$list" | "$unpacked/server/tessivo-mcp" 2>/dev/null)
grep -q '"protocolVersion":"2025-11-25"' <<<"$replies" && grep -q '"name":"tessivo"' <<<"$replies" && grep -q "\"version\":\"$version\"" <<<"$replies" || fail "the bundled server: $replies"
grep -q '"id":2,"jsonrpc":"2.0","result":{"tools":\[' <<<"$replies" || fail "the bundled server lists no tools: $replies"

sha=$(sha256sum "$bundle" | cut -d' ' -f1)
grep -q "\"fileSha256\": \"$sha\"" "$out/server.json" || fail "server.json does not name the bundle's SHA-256 $sha"
echo "$(basename "$bundle"): $(stat -c %s "$bundle") bytes, sha256 $sha"

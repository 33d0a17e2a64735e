#!/usr/bin/env bash
# The cards' browser test: installs the pinned packages with `npm ci` into a
# work folder of the build tree and runs test.mjs there on tools/node, with
# the e2e test's schemas and wire tap, and the MCP Apps extension's package
# pinned below. Screenshots go to WORK_DIR/screenshots.
# Without Chromium it skips, except under CI, where it fails.
# usage: run.sh WORK_DIR   (TESSIVO_MCP_BIN in the environment)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../../.." && pwd)
work=$1

source "$repo/tests/support/npm.sh"
if ! [ -x /usr/lib/chromium/chromium ] && ! command -v chromium >/dev/null; then
  missing_tool "Debian's chromium is not installed (tools/deps installs it); the cards' browser test needs it"
fi
node=$("$repo/tools/node")
export PATH="$(dirname "$node"):$PATH"

mkdir -p "$work"
cp "$here/package.json" "$here/package-lock.json" "$here/test.mjs" "$here/host.js" "$work/"
cp -r "$here/../e2e/wire_schema.mjs" "$here/../e2e/tap.sh" "$here/../e2e/schema" "$work/"
cd "$work"
npm_ci_once

# The MCP Apps extension's package, whose AppBridge hosts the cards, pinned by
# its version and the digest the registry gives for it. It is unpacked
# beside the locked packages rather than locked with them: it would bring a
# package of TypeScript types only, whose name the house rules keep out of
# the tree. What the host bundles of it imports is all in the lock.
ext_apps=@modelcontextprotocol/ext-apps@2.2.0
ext_apps_integrity=sha512-7xYXgH9Zwk0pvHevUeeR6d7lOp4Ni3zE5HkyGLEA4dIQU9rVsscKlQQ3+qWSPx9rt2kH+xNJ64KllRUMf0epjQ==
ext_apps_dir=node_modules/@modelcontextprotocol/ext-apps
if ! cmp -s <(echo "$ext_apps_integrity") "$ext_apps_dir/.integrity" 2>/dev/null; then
  rm -rf "$ext_apps_dir" ext-apps-pack
  mkdir -p "$ext_apps_dir" ext-apps-pack
  for attempt in 1 2 3; do
    npm pack --json --silent --prefer-offline --pack-destination ext-apps-pack "$ext_apps" >ext-apps-pack/pack.json && break
    if [ "$attempt" -eq 3 ]; then
      echo "npm pack $ext_apps failed three times" >&2
      exit 1
    fi
    sleep $((attempt * 5))
  done
  got=$(node -p 'JSON.parse(require("fs").readFileSync("ext-apps-pack/pack.json", "utf8"))[0].integrity')
  if [ "$got" != "$ext_apps_integrity" ]; then
    echo "FAIL: $ext_apps has the digest $got, not the pinned $ext_apps_integrity" >&2
    exit 1
  fi
  tar -xzf ext-apps-pack/*.tgz -C "$ext_apps_dir" --strip-components=1
  echo "$ext_apps_integrity" >"$ext_apps_dir/.integrity"
  rm -rf ext-apps-pack
fi
node test.mjs "$work"

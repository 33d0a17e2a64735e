// Writes the version, once from CMakeLists.txt, into the bundle's manifest,
// and the bundle's version, address and SHA-256 into server.json, checking
// the MCP Registry's rules for it (its name, a description of at most 100
// characters, an mcpb package with its file's hash).
// usage: node stamp.mjs manifest MANIFEST_IN MANIFEST_OUT VERSION
//        node stamp.mjs server SERVER_IN SERVER_OUT VERSION BUNDLE
import assert from 'node:assert/strict';
import { createHash } from 'node:crypto';
import { readFileSync, writeFileSync } from 'node:fs';
import { basename } from 'node:path';

const [what, input, output, version, bundle] = process.argv.slice(2);
const json = JSON.parse(readFileSync(input, 'utf8'));
json.version = version;
if (what === 'server') {
  assert.match(json.name, /^[a-zA-Z0-9.-]+\/[a-zA-Z0-9._-]+$/, 'server.json: name');
  assert.ok(json.description.length >= 1 && json.description.length <= 100, 'server.json: description of 1 to 100 characters');
  const [mcpb] = json.packages;
  assert.equal(mcpb.registryType, 'mcpb');
  mcpb.version = version;
  mcpb.identifier = mcpb.identifier.replace(/v[^/]+\/tessivo-[^/]+$/, `v${version}/${basename(bundle)}`);
  mcpb.fileSha256 = createHash('sha256').update(readFileSync(bundle)).digest('hex');
  assert.ok(mcpb.identifier.endsWith(`/${basename(bundle)}`), 'server.json: the identifier names the bundle');
}
writeFileSync(output, `${JSON.stringify(json, null, 2)}\n`);

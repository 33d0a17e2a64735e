// The official MCP conformance suite against tessivo-mcp --http: every
// scenario passes except those conformance-baseline.yml names, the checks
// of server-stateless that need no fixture tool pass, and the DNS rebinding
// and header validation scenarios pass under each revision they belong to.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { fileURLToPath } from 'node:url';

import { startHttpServer } from './server.mjs';

const mcpBinary = process.env.TESSIVO_MCP_BIN;
assert.ok(mcpBinary, 'TESSIVO_MCP_BIN is not set');
const cli = fileURLToPath(new URL('./node_modules/@modelcontextprotocol/conformance/dist/index.js', import.meta.url));
const baseline = fileURLToPath(new URL('./conformance-baseline.yml', import.meta.url));

// In the baseline only for their warnings (see there).
const WARNED = [
  'server-sse-polling',
  'server-sse-multiple-streams',
  'sep-2164-resource-not-found',
  'input-required-result-missing-input-response',
  'input-required-result-ignore-extra-params',
];

function conformance(url, ...args) {
  const run = spawnSync(process.execPath, [cli, 'server', '--url', url, ...args], { encoding: 'utf8', timeout: 600000 });
  return { status: run.status, out: `${run.stdout}${run.stderr}` };
}

// The checks a verbose run prints, as JSON arrays between its other lines.
function checksOf(output) {
  const start = output.indexOf('[\n');
  const end = output.lastIndexOf('\n]');
  assert.ok(start >= 0 && end > start, `no checks in:\n${output}`);
  return JSON.parse(output.slice(start, end + 2));
}

const server = await startHttpServer(mcpBinary);
try {
  const url = `http://127.0.0.1:${server.port}/mcp`;

  const all = conformance(url, '--suite', 'all', '--expected-failures', baseline);
  const summary = all.out.split('\n').filter((line) => /^[✓✗] /.test(line) || /^Total:/.test(line));
  console.log(summary.join('\n'));
  assert.equal(all.status, 0, `a scenario outside the baseline failed, or one inside it passed:\n${all.out}`);

  const stateless = checksOf(conformance(url, '--scenario', 'server-stateless', '--verbose').out);
  const failed = stateless.filter((check) => check.status === 'FAILURE');
  for (const check of failed) {
    assert.match(check.errorMessage, /^Not testable: server does not list the diagnostic tool/, `${check.id}: ${check.errorMessage}`);
  }
  console.log(`server-stateless: ${stateless.length - failed.length} checks pass; ${failed.length} need the suite's diagnostic tools`);

  for (const scenario of WARNED) {
    const checks = checksOf(conformance(url, '--scenario', scenario, '--verbose').out);
    const failing = checks.filter((check) => check.status === 'FAILURE');
    assert.deepEqual(failing, [], `${scenario}: no check fails`);
    const warned = checks.filter((check) => check.status === 'WARNING').map((check) => check.errorMessage);
    console.log(`${scenario}: no check fails; warnings: ${warned.join(' | ') || 'none'}`);
  }

  for (const scenario of ['dns-rebinding-protection', 'http-header-validation']) {
    for (const version of scenario === 'dns-rebinding-protection' ? ['2025-11-25', '2026-07-28'] : ['2026-07-28']) {
      const run = conformance(url, '--scenario', scenario, '--spec-version', version);
      assert.equal(run.status, 0, `${scenario} under ${version}:\n${run.out}`);
      console.log(`ok - ${scenario} under ${version}`);
    }
  }
  assert.ok(server.running(), 'the server still serves');
} finally {
  server.stop();
}

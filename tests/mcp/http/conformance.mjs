// The official MCP conformance suite against tessivo-mcp --http: every
// scenario passes except those conformance-baseline.yml names, the checks
// of server-stateless that need no fixture tool pass, and so does every
// scenario each revision requires that the baseline does not name (the DNS
// rebinding and header validation ones among them).
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';

import { startHttpServer } from './server.mjs';

const mcpBinary = process.env.TESSIVO_MCP_BIN;
assert.ok(mcpBinary, 'TESSIVO_MCP_BIN is not set');
const cli = fileURLToPath(new URL('./node_modules/@modelcontextprotocol/conformance/dist/index.js', import.meta.url));
const baseline = fileURLToPath(new URL('./conformance-baseline.yml', import.meta.url));
const outOfScope = new Set([...readFileSync(baseline, 'utf8').matchAll(/^  - (\S+)$/gm)].map((entry) => entry[1]));

// In the baseline only for their warnings (see there).
const WARNED = [
  'server-sse-polling',
  'server-sse-multiple-streams',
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

  // Each revision's own set of required scenarios, at its wire version: the
  // older one through initialize, 2026-07-28 without it.
  for (const [revision, mustPass] of [
    ['2025-11-25', ['dns-rebinding-protection', 'server-initialize', 'ping', 'tools-list']],
    ['2026-07-28', ['dns-rebinding-protection', 'http-header-validation', 'tools-list']],
  ]) {
    // Judged by its lines, not by the baseline's exit code: a scenario that
    // passes with warnings in the whole suite may pass cleanly here.
    const run = conformance(url, '--requirements', revision);
    const results = [...run.out.matchAll(/^([✓✗]) (\S+): \d+ passed, \d+ failed$/gm)];
    assert.ok(results.length > 0, `no results for ${revision}:\n${run.out}`);
    for (const [, mark, scenario] of results) {
      assert.ok(mark === '✓' || outOfScope.has(scenario), `${scenario} fails under ${revision}, and the baseline does not name it`);
    }
    for (const scenario of mustPass) {
      assert.match(run.out, new RegExp(`^✓ ${scenario}: [1-9]\\d* passed, 0 failed$`, 'm'), `${scenario} under ${revision}`);
    }
    console.log(`ok - the scenarios ${revision} requires: ${mustPass.join(', ')} pass; the rest as the baseline says`);
  }
  assert.ok(server.running(), 'the server still serves');
} finally {
  server.stop();
}

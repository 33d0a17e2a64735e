// Round trip of one tools/call over keep-alive HTTP, p50 and p99, for
// tessivo-mcp --http and the SDK server; the peak memory of each; the
// throughput of 64 keep-alive clients at once with the server on one core;
// and tessivo-mcp's start-up to listening.
import { spawn } from 'node:child_process';
import { readFileSync } from 'node:fs';
import http from 'node:http';

const [mcpBinary] = process.argv.slice(2);
const ROUND_TRIPS = 5000;
const CONCURRENT = 64;
const THROUGHPUT_MS = 3000;

function start(command, args) {
  const began = process.hrtime.bigint();
  // One core for the server under test.
  const child = spawn('taskset', ['-c', '2', command, ...args], { stdio: ['ignore', 'ignore', 'pipe'] });
  return new Promise((resolve, reject) => {
    let err = '';
    child.stderr.on('data', (chunk) => {
      err += chunk;
      const found = /http:\/\/127\.0\.0\.1:(\d+)\/mcp/.exec(err);
      if (found) resolve({ child, port: Number(found[1]), startMs: Number(process.hrtime.bigint() - began) / 1e6 });
    });
    child.on('exit', () => reject(new Error(err)));
  });
}

const body = JSON.stringify({ jsonrpc: '2.0', id: 1, method: 'tools/call', params: { name: 'ohm', arguments: { current: 2, resistance: 4 } } });
const headers = { 'Content-Type': 'application/json', Accept: 'application/json, text/event-stream', 'MCP-Protocol-Version': '2025-11-25', 'Content-Length': Buffer.byteLength(body) };

function call(agent, port) {
  return new Promise((resolve, reject) => {
    const request = http.request({ host: '127.0.0.1', port, path: '/mcp', method: 'POST', headers, agent }, (response) => {
      let text = '';
      response.on('data', (chunk) => (text += chunk));
      response.on('end', () => (response.statusCode === 200 && text.includes('16 Watts(W)') ? resolve() : reject(new Error(text))));
    });
    request.on('error', reject);
    request.end(body);
  });
}

function peakKiB(pid) {
  // taskset execs the server in its own process.
  const status = readFileSync(`/proc/${pid}/status`, 'utf8');
  return Number(/VmHWM:\s+(\d+)/.exec(status)[1]);
}

async function measure(name, command, args) {
  const { child, port, startMs } = await start(command, args);
  const agent = new http.Agent({ keepAlive: true, maxSockets: CONCURRENT });
  for (let i = 0; i < 500; ++i) await call(agent, port);  // warm-up
  const times = [];
  for (let i = 0; i < ROUND_TRIPS; ++i) {
    const t = process.hrtime.bigint();
    await call(agent, port);
    times.push(Number(process.hrtime.bigint() - t) / 1000);
  }
  times.sort((a, b) => a - b);
  let done = 0;
  const until = Date.now() + THROUGHPUT_MS;
  await Promise.all(Array.from({ length: CONCURRENT }, async () => {
    while (Date.now() < until) {
      await call(agent, port);
      ++done;
    }
  }));
  const figures = { name, p50_us: times[Math.floor(times.length * 0.5)], p99_us: times[Math.floor(times.length * 0.99)],
    requests_per_s: Math.round(done / (THROUGHPUT_MS / 1000)), peak_rss_kib: peakKiB(child.pid), start_to_listening_ms: startMs };
  agent.destroy();
  child.kill('SIGTERM');
  return figures;
}

const ours = await measure('tessivo-mcp --http', mcpBinary, ['--http', '127.0.0.1:0']);
const sdk = await measure('TypeScript SDK server', process.execPath, [new URL('./sdk_server.mjs', import.meta.url).pathname]);
for (const figures of [ours, sdk]) console.log(JSON.stringify(figures));
console.log(`p50 ${(sdk.p50_us / ours.p50_us).toFixed(1)}x faster, peak memory ${(sdk.peak_rss_kib / ours.peak_rss_kib).toFixed(1)}x less, ` +
  `throughput ${(ours.requests_per_s / sdk.requests_per_s).toFixed(1)}x (64 keep-alive clients, the server on one core; ` +
  `the client is one Node.js process, so tessivo's figure is bounded by the client)`);

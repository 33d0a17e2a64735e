// The official MCP TypeScript clients over Streamable HTTP against
// tessivo-mcp --http: the v1 SDK client and the v2 client in each of its
// negotiation modes make the calls and meet the errors of the stdio
// end-to-end test, and every result and error must equal what the same
// client gets from the same calls over stdio.
import assert from 'node:assert/strict';

import { Client as V1Client } from '@modelcontextprotocol/sdk/client/index.js';
import { StdioClientTransport as V1Stdio } from '@modelcontextprotocol/sdk/client/stdio.js';
import { StreamableHTTPClientTransport as V1Http } from '@modelcontextprotocol/sdk/client/streamableHttp.js';
import { EmptyResultSchema as V1EmptyResultSchema } from '@modelcontextprotocol/sdk/types.js';
import { Client as V2Client, StreamableHTTPClientTransport as V2Http } from '@modelcontextprotocol/client';
import { StdioClientTransport as V2Stdio } from '@modelcontextprotocol/client/stdio';

import { startHttpServer } from './server.mjs';

const mcpBinary = process.env.TESSIVO_MCP_BIN;
assert.ok(mcpBinary, 'TESSIVO_MCP_BIN is not set');

const CLIENTS = [
  { name: 'v1 SDK client', sdk: 'v1', era: 'legacy', options: {} },
  { name: 'v2 client, default mode', sdk: 'v2', era: 'legacy', options: {} },
  { name: 'v2 client, auto mode', sdk: 'v2', era: 'modern', options: { versionNegotiation: { mode: 'auto' } } },
  { name: 'v2 client, pinned to 2026-07-28', sdk: 'v2', era: 'modern', options: { versionNegotiation: { mode: { pin: '2026-07-28' } } } },
];

// Arguments that give results, refusals and failed calls; each tool is also called with none.
const ARGUMENTS = {
  ohm: [{ current: 2, resistance: 4 }, { power: -5, current: 2 }, { current: 1e200, resistance: 1e200 }],
  margin: [{ cost: 60, sell: 100 }],
  roi: [{ investment: '1000', revenue: 1500 }],
  token_cost: [{ model: 'CLAUDE 3 HAIKU', input_tokens: 123456, output_tokens: 7890 }, { model: null, input_tokens: 42 }],
  electricity: [{ watts: 350, hours: 24, days: 0, rate: 0.12 }],
  break_even: [{ fixed: 1000, price: 30, variable: 50 }],
};

// What a call gave: its result, or the code and message of its error. The
// v2 client reports a JSON-RPC error that comes with an HTTP error status
// (404 for a method not served, as the 2026-07-28 transport page has it) as
// its own HTTP error holding the body: the server's error is read from that.
const HTTP_ERROR = /^Error POSTing to endpoint: (\{.*\})$/s;
async function outcome(promise) {
  try {
    return { result: await promise };
  } catch (error) {
    const body = HTTP_ERROR.exec(error.message);
    if (body) {
      const { error: sent } = JSON.parse(body[1]);
      return { code: sent.code, message: sent.message, wrappedInHttpError: error.code };
    }
    return { code: error.code, message: error.message };
  }
}

function withoutWrapping(seen) {
  return seen.map((item) => {
    if (item?.code === undefined) return item;
    const { wrappedInHttpError, ...error } = item;
    return error;
  });
}

async function session(setup, transport) {
  const info = { name: 'tessivo-http-e2e', version: '1.0.0' };
  const client = setup.sdk === 'v1' ? new V1Client(info) : new V2Client(info, setup.options);
  await client.connect(transport);
  const seen = [];
  if (setup.sdk === 'v2') seen.push(client.getProtocolEra(), client.getNegotiatedProtocolVersion());
  seen.push(client.getServerVersion(), client.getServerCapabilities(), client.getInstructions());
  if (setup.era === 'legacy') seen.push(await outcome(client.ping()));
  const listed = await client.listTools();
  seen.push(listed);
  for (const { name } of listed.tools) {
    for (const args of [undefined, {}, ...(ARGUMENTS[name] ?? [])]) {
      seen.push(await outcome(client.callTool(args === undefined ? { name } : { name, arguments: args })));
    }
  }
  seen.push(await outcome(client.callTool({ name: 'nope' })));
  seen.push(await outcome(client.callTool({ name: 'help', arguments: { name: 'ohm' } })));
  const unknown = { method: 'prompts/list', params: {} };
  seen.push(await outcome(setup.sdk === 'v1' ? client.request(unknown, V1EmptyResultSchema) : client.request(unknown)));
  await client.close();
  return seen;
}

const server = await startHttpServer(mcpBinary);
try {
  const url = new URL(`http://127.0.0.1:${server.port}/mcp`);
  for (const setup of CLIENTS) {
    const stdio = { command: mcpBinary, args: [], stderr: 'ignore' };
    const overStdio = await session(setup, setup.sdk === 'v1' ? new V1Stdio(stdio) : new V2Stdio(stdio));
    const overHttp = await session(setup, setup.sdk === 'v1' ? new V1Http(url) : new V2Http(url));
    const wrapped = overHttp.filter((seen) => seen?.wrappedInHttpError).map((seen) => `${seen.code} as ${seen.wrappedInHttpError}`);
    assert.deepEqual(withoutWrapping(overHttp), withoutWrapping(overStdio), `${setup.name}: the same over HTTP as over stdio`);
    const errors = overHttp.filter((seen) => seen?.code !== undefined).map((seen) => seen.code);
    assert.deepEqual(errors, [-32602, -32602, -32601], `${setup.name}: the errors the server answers with`);
    const spoke = setup.sdk === 'v2' ? overHttp[1] : 'its own revision';
    console.log(`ok - ${setup.name} over Streamable HTTP spoke ${spoke}: ${overHttp.length} answers equal to stdio's` +
      (wrapped.length ? ` (the client wrapped ${wrapped.join(', ')})` : ''));
  }
  assert.ok(server.running(), 'the server still serves');
} finally {
  server.stop();
}

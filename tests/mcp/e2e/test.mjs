// tessivo-mcp driven by the official MCP TypeScript SDK client: connect, list
// the tools, call every tool with several argument sets, and check that each
// result is the reply `tessivo --daemon` gives for the same members.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { readFileSync } from 'node:fs';

import { Client } from '@modelcontextprotocol/sdk/client/index.js';
import { StdioClientTransport } from '@modelcontextprotocol/sdk/client/stdio.js';
import { EmptyResultSchema, ErrorCode, LATEST_PROTOCOL_VERSION, McpError } from '@modelcontextprotocol/sdk/types.js';

const mcpBinary = required('TESSIVO_MCP_BIN');
const daemonBinary = required('TESSIVO_BIN');


// Tool and arguments; `undefined` sends no arguments at all.
const CALLS = [
  ['ohm', { current: 2, resistance: 4 }],
  ['ohm', { power: 100, resistance: 50 }],
  ['ohm', { current: 2, resistance: 4, voltage: 100 }],
  ['ohm', { current: 3 }],
  ['ohm', { current: -2, resistance: 4 }],
  ['ohm', { power: 0, resistance: 0, voltage: 12 }],
  ['ohm', { current: 1e200, resistance: 1e200 }],
  ['ohm', { power: -5, current: 2 }],
  ['ohm', { resistance: -0.001 }],
  ['ohm', undefined],
  ['margin', { cost: 60, sell: 100 }],
  ['margin', { cost: 10 }],
  ['margin', { cost: 0.1, sell: 0.3 }],
  ['roi', { investment: 1000, revenue: 1500 }],
  ['roi', { investment: 1000, revenue: 1500, Investment: '1000', extra: [1] }],
  ['roi', { investment: 250, revenue: 100, Revenue: 900 }],
  ['roi', undefined],
  ['token_cost', { model: 'claude 3 opus', input_tokens: 1000000, output_tokens: 500000 }],
  ['token_cost', { model: 'gpt-5', input_tokens: 1000000 }],
  ['token_cost', { model: ' gpt-4o', input_tokens: 1000000 }],
  ['token_cost', { model: 'CLAUDE 3 HAIKU', input_tokens: 123456, output_tokens: 7890 }],
  ['token_cost', { model: 'Gpt-3.5 Turbo', input_tokens: 1e6, output_tokens: 1e6 }],
  ['token_cost', { input_tokens: 42, Model: null }],
  ['token_cost', {}],
  ['electricity', { watts: 350, hours: 24, rate: 0.12 }],
  ['electricity', { watts: 350, hours: 24, days: 0, rate: 0.12 }],
  ['electricity', { watts: 1e308, hours: 10 }],
  ['electricity', { watts: 60, hours: 5.5, days: 31, rate: 0.3 }],
  ['break_even', { fixed: 1000, price: 50, variable: 30 }],
  ['break_even', { fixed: 1000, price: 30, variable: 50 }],
  ['break_even', { fixed: 100, price: 3 }],
  ['break_even', { fixed: 5000, price: 20, variable: 20 }],
];

function required(name) {
  const value = process.env[name];
  if (!value) throw new Error(`${name} is not set`);
  return value;
}

// The daemon's reply lines to these request objects, in order.
function daemonReplies(requests) {
  const run = spawnSync(daemonBinary, ['--daemon'], {
    input: requests.map((request) => JSON.stringify(request) + '\n').join(''),
    encoding: 'utf8',
  });
  assert.equal(run.status, 0, `tessivo --daemon failed: ${run.stderr}`);
  const lines = run.stdout.split('\n');
  assert.equal(lines.pop(), '', 'daemon output ends in a line feed');
  assert.equal(lines.length, requests.length, 'one daemon reply per request');
  return lines;
}

async function rejectsWith(promise, code, what) {
  await assert.rejects(promise, (error) => {
    assert.ok(error instanceof McpError, `${what}: ${error}`);
    assert.equal(error.code, code, `${what}: ${error.message}`);
    return true;
  });
}

function sdkVersion() {
  const manifest = new URL('./node_modules/@modelcontextprotocol/sdk/package.json', import.meta.url);
  return JSON.parse(readFileSync(manifest, 'utf8')).version;
}

async function main() {
  const transport = new StdioClientTransport({ command: mcpBinary, args: [], stderr: 'pipe' });
  let stderr = '';
  transport.stderr.on('data', (chunk) => (stderr += chunk));
  // The client chains a handler set before connect, so this sees every message.
  const received = [];
  transport.onmessage = (message) => received.push(message);
  let closed = false;
  transport.onclose = () => (closed = true);

  const client = new Client({ name: 'tessivo-e2e', version: '1.0.0' });
  await client.connect(transport);

  // Lifecycle: the SDK asks for its newest revision, which the server speaks.
  const initialized = received.find((message) => message.result?.protocolVersion !== undefined);
  assert.ok(initialized, 'initialize was answered');
  assert.equal(initialized.result.protocolVersion, LATEST_PROTOCOL_VERSION);
  assert.deepEqual(client.getServerVersion(), { name: 'tessivo', version: '2.1.0' });
  assert.deepEqual(client.getServerCapabilities(), { tools: {} });
  assert.deepEqual(await client.ping(), {});

  // The list against the daemon's own catalogue.
  const TOOLS = JSON.parse(daemonReplies([{ tool: 'list' }])[0]).tools;
  const { tools, nextCursor } = await client.listTools();
  assert.equal(nextCursor, undefined);
  assert.deepEqual(tools.map((tool) => tool.name), TOOLS);
  const help = daemonReplies(TOOLS.map((name) => ({ tool: 'help', name }))).map((line) => JSON.parse(line));
  tools.forEach((tool, i) => {
    assert.equal(tool.description, help[i].description, tool.name);
    assert.equal(tool.title, help[i].description.split(' \u2014 ')[0], tool.name);
    assert.equal(tool.inputSchema.type, 'object');
    assert.equal(tool.inputSchema.required, undefined, `${tool.name} requires nothing`);
    assert.deepEqual(Object.keys(tool.inputSchema.properties).sort(), [...help[i].params].sort(), tool.name);
    for (const [name, property] of Object.entries(tool.inputSchema.properties)) {
      assert.equal(property.type, name === 'model' ? 'string' : 'number', `${tool.name}.${name}`);
    }
    assert.equal(tool.outputSchema.type, 'object');
  });

  // Every call against the daemon's reply to the same members. The SDK checks
  // each structuredContent against the tool's outputSchema on its own.
  // Every tool the list names once more, with empty arguments.
  const calls = [...CALLS, ...TOOLS.map((name) => [name, {}])];
  const expected = daemonReplies(calls.map(([tool, args]) => ({ ...(args ?? {}), tool })));
  for (const [i, [name, args]] of calls.entries()) {
    const what = `${name} ${JSON.stringify(args)}`;
    const result = await client.callTool(args === undefined ? { name } : { name, arguments: args });
    const reply = JSON.parse(expected[i]);
    if (reply.error !== undefined) {
      assert.deepEqual(result, { content: [{ type: 'text', text: reply.error }], isError: true }, what);
    } else {
      assert.deepEqual(result, { content: [{ type: 'text', text: expected[i] }], structuredContent: reply }, what);
      assert.deepEqual(Object.keys(reply).sort(), Object.keys(tools[TOOLS.indexOf(name)].outputSchema.properties).sort());
    }
  }

  // Arguments of the wrong type are failed calls the model can read.
  assert.deepEqual(await client.callTool({ name: 'roi', arguments: { investment: '1000', revenue: 1500 } }),
    { content: [{ type: 'text', text: 'Invalid arguments: investment must be a number' }], isError: true });
  assert.deepEqual(await client.callTool({ name: 'token_cost', arguments: { model: null, input_tokens: 42 } }),
    { content: [{ type: 'text', text: 'Invalid arguments: model must be a string' }], isError: true });

  // Errors the server answers with, as the SDK sees them.
  const errorsBefore = received.filter((message) => message.error !== undefined).length;
  await rejectsWith(client.callTool({ name: 'nope' }), ErrorCode.InvalidParams, 'unknown tool');
  await rejectsWith(client.callTool({ name: 'help', arguments: { name: 'ohm' } }), ErrorCode.InvalidParams, 'help');
  await rejectsWith(client.callTool({ name: 'ohm', arguments: [2, 4] }), ErrorCode.InvalidParams, 'array arguments');
  await rejectsWith(client.request({ method: 'resources/list' }, EmptyResultSchema), ErrorCode.MethodNotFound,
    'resources/list');
  assert.equal(received.filter((message) => message.error !== undefined).length - errorsBefore, 4,
    'each error came from the server');

  // The session still works after the errors, and ends when the client closes.
  assert.deepEqual(await client.ping(), {});
  await client.close();
  assert.ok(closed, 'transport closed');
  assert.equal(stderr, 'Tessivo MCP server v2.1.0 \u2014 JSON-RPC 2.0 on stdin/stdout\n');

  console.log(`e2e: @modelcontextprotocol/sdk ${sdkVersion()}, protocol ${initialized.result.protocolVersion}, ` +
    `${calls.length} tool calls equal to the daemon's replies`);
}

await main();

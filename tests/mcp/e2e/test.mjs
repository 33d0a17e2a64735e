// tessivo-mcp driven by the official MCP TypeScript clients over stdio: the
// pinned v1 SDK client, and the v2 client in each of its negotiation modes.
// Each connects, lists the tools, calls every tool with several argument
// sets against the reply `tessivo --daemon` gives for the same members, and
// meets each kind of error: an unknown model and a misspelt argument among
// them, and results that carry notes, which each client checks against the
// tool's outputSchema as it does every structured result. Every message the server writes is checked
// against the MCP schema of the revision it answers under, and the test
// prints which revision each client spoke.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

import { Ajv } from 'ajv';

import { Client as V1Client } from '@modelcontextprotocol/sdk/client/index.js';
import { StdioClientTransport as V1StdioTransport } from '@modelcontextprotocol/sdk/client/stdio.js';
import { EmptyResultSchema as V1EmptyResultSchema } from '@modelcontextprotocol/sdk/types.js';
import { Client as V2Client } from '@modelcontextprotocol/client';
import { StdioClientTransport as V2StdioTransport } from '@modelcontextprotocol/client/stdio';

import { checkWire } from './wire_schema.mjs';

const mcpBinary = required('TESSIVO_MCP_BIN');
const daemonBinary = required('TESSIVO_BIN');
const tap = new URL('./tap.sh', import.meta.url).pathname;

const sourceDir = required('TESSIVO_SOURCE_DIR');
// The project's icon as the server hands it out: data: URIs of packaging/icons.
const dataUri = (file, type) =>
  `data:${type};base64,${readFileSync(join(sourceDir, 'packaging/icons', file)).toString('base64')}`;
const ICONS = [
  { mimeType: 'image/svg+xml', sizes: ['any'], src: dataUri('tessivo.svg', 'image/svg+xml') },
  { mimeType: 'image/png', sizes: ['48x48'], src: dataUri('tessivo-48.png', 'image/png') },
];
// Both clients speak revisions with icons (2025-11-25, 2026-07-28).
const SERVER = { icons: ICONS, name: 'tessivo', title: 'Tessivo', version: '2.1.0' };
const { icons: _, ...SERVER_WITHOUT_ICONS } = SERVER;
const ANNOTATIONS = { readOnlyHint: true, destructiveHint: false, idempotentHint: true, openWorldHint: false };
const VERSION_KEY = 'io.modelcontextprotocol/protocolVersion';
const SERVER_INFO_KEY = 'io.modelcontextprotocol/serverInfo';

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
  ['roi', { investment: 0, revenue: 100 }],
  ['roi', undefined],
  ['token_cost', { model: 'claude 3 opus', input_tokens: 1000000, output_tokens: 500000 }],
  ['token_cost', { model: 'CLAUDE 3 HAIKU', input_tokens: 123456, output_tokens: 7890 }],
  ['token_cost', { model: 'Gpt-3.5 Turbo', input_tokens: 1e6, output_tokens: 1e6 }],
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

// Each client, the era it must speak and the revision of that era.
const CLIENTS = [
  { name: 'v1 SDK client', sdk: 'sdk', era: 'legacy', revision: '2025-11-25', options: {} },
  { name: 'v2 client, default mode', sdk: 'client', era: 'legacy', revision: '2025-11-25', options: {} },
  {
    name: 'v2 client, auto mode',
    sdk: 'client',
    era: 'modern',
    revision: '2026-07-28',
    options: { versionNegotiation: { mode: 'auto' } },
  },
  {
    name: 'v2 client, pinned to 2026-07-28',
    sdk: 'client',
    era: 'modern',
    revision: '2026-07-28',
    options: { versionNegotiation: { mode: { pin: '2026-07-28' } } },
  },
];

function required(name) {
  const value = process.env[name];
  if (!value) throw new Error(`${name} is not set`);
  return value;
}

function packageVersion(name) {
  const manifest = new URL(`./node_modules/${name}/package.json`, import.meta.url);
  return JSON.parse(readFileSync(manifest, 'utf8')).version;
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

// The tools the daemon lists, each called once more with empty arguments.
const TOOLS = JSON.parse(daemonReplies([{ tool: 'list' }])[0]).tools;
CALLS.push(...TOOLS.map((name) => [name, {}]));
const HELP = daemonReplies(TOOLS.map((name) => ({ tool: 'help', name }))).map((line) => JSON.parse(line));
const EXPECTED = daemonReplies(CALLS.map(([tool, args]) => ({ ...(args ?? {}), tool })));

// A protocol error from the server, as either client reports it: both carry its code.
async function rejectsWith(promise, code, what) {
  await assert.rejects(promise, (error) => {
    assert.equal(error.code, code, `${what}: ${error.message}`);
    return true;
  });
}

// Results of the 2026-07-28 era name the server in _meta; the rest is the same in both eras.
// A tool call's result names the server without its icons, which the
// constant results (server/discover, tools/list) carry.
function withoutServerInfo(result, era, what, server = SERVER_WITHOUT_ICONS) {
  const { _meta, ...rest } = result;
  if (era === 'modern') {
    assert.deepEqual(_meta, { [SERVER_INFO_KEY]: server }, `${what}: serverInfo in _meta`);
  } else {
    assert.equal(_meta, undefined, `${what}: no _meta before 2026-07-28`);
  }
  return rest;
}

// A method the server does not have, sent as it is: the v2 client answers
// listPrompts() itself when the server offers no prompts.
function unknownMethod(client, sdk) {
  const request = { method: 'prompts/list', params: {} };
  return sdk === 'sdk' ? client.request(request, V1EmptyResultSchema) : client.request(request);
}

// A tool result with its notes left out: what the daemon replies.
function withoutNotes(structured) {
  const { notes, ...rest } = structured;
  return rest;
}

// The calls the server refuses, each with the text it must give, made from
// what tools/list says of the tool: its members in the daemon's order, the
// model names of its enum.
function refusals(tools) {
  const help = (name) => HELP[TOOLS.indexOf(name)].params.map((p) => JSON.stringify(p)).join(', ');
  const models = tools[TOOLS.indexOf('token_cost')].inputSchema.properties.model.enum;
  const unknownModel = (name) =>
    `Unknown model ${JSON.stringify(name)}: use one of ${models.map((m) => JSON.stringify(m)).join(', ')} (any letter case)`;
  return [
    [{ name: 'token_cost', arguments: { model: 'gpt-3.5-turbo', input_tokens: 1e6 } }, unknownModel('gpt-3.5-turbo')],
    [{ name: 'token_cost', arguments: { model: 'claude-3-opus' } }, unknownModel('claude-3-opus')],
    [{ name: 'roi', arguments: { investmnet: 1000, revenue: 1500 } },
      `Invalid arguments: unknown argument "investmnet" (roi takes ${help('roi')})`],
    [{ name: 'electricity', arguments: { watt: 100, hours: 2 } },
      `Invalid arguments: unknown argument "watt" (electricity takes ${help('electricity')})`],
  ];
}

// The structured result against the tool's outputSchema, as the clients
// check it, and without `notes` declared, which must then fail: the clients
// accept the notes because the schema declares them.
const ajv = new Ajv({ strict: false });
function checkNotesDeclared(tool, structured, what) {
  assert.ok(ajv.validate(tool.outputSchema, structured), `${what}: ${ajv.errorsText()}`);
  const { notes, ...undeclared } = tool.outputSchema.properties;
  assert.ok(notes.type === 'array' && notes.items.type === 'string', `${what}: notes are texts`);
  assert.equal(ajv.validate({ ...tool.outputSchema, properties: undeclared }, structured), false, what);
}

// The errors exercise() provokes; each must come from the server.
const PROVOKED_ERRORS = 3;

async function exercise(client, era, sdk) {
  assert.deepEqual(client.getServerVersion(), SERVER);
  assert.deepEqual(client.getServerCapabilities(), {
    tools: {},
    resources: {},
    extensions: { 'io.modelcontextprotocol/ui': {} },
  });
  assert.match(client.getInstructions(), /^[A-Z][a-z]+ calculators: .* exact, formatted text/);
  if (era === 'legacy') assert.deepEqual(await client.ping(), {});

  // The list against the daemon's own catalogue.
  const listed = withoutServerInfo(await client.listTools(), era, 'tools/list', SERVER);
  assert.equal(listed.nextCursor, undefined);
  const { tools } = listed;
  assert.deepEqual(tools.map((tool) => tool.name), TOOLS);
  tools.forEach((tool, i) => {
    assert.equal(tool.description, HELP[i].description, tool.name);
    assert.equal(tool.title, HELP[i].description.split(' \u2014 ')[0], tool.name);
    assert.deepEqual(tool.annotations, ANNOTATIONS, tool.name);
    assert.equal(tool.inputSchema.type, 'object');
    assert.equal(tool.inputSchema.required, undefined, `${tool.name} requires nothing`);
    assert.equal(tool.inputSchema.additionalProperties, false, `${tool.name} takes nothing else`);
    assert.deepEqual(tool.icons, ICONS, tool.name);
    assert.deepEqual(Object.keys(tool.inputSchema.properties).sort(), [...HELP[i].params].sort(), tool.name);
    for (const [name, property] of Object.entries(tool.inputSchema.properties)) {
      // A number, or a text naming a row of a choice; its default is of its type.
      assert.ok(['string', 'number'].includes(property.type), `${tool.name}.${name}`);
      assert.equal(typeof property.default, property.type, `${tool.name}.${name}`);
    }
    assert.equal(tool.outputSchema.type, 'object');
  });

  // Every call against the daemon's reply to the same members. The clients
  // check each structuredContent against the tool's outputSchema on their own.
  let noted = 0;
  for (const [i, [name, args]] of CALLS.entries()) {
    const what = `${name} ${JSON.stringify(args)}`;
    const called = await client.callTool(args === undefined ? { name } : { name, arguments: args });
    const result = withoutServerInfo(called, era, what);
    const reply = JSON.parse(EXPECTED[i]);
    const tool = tools[TOOLS.indexOf(name)];
    if (reply.error !== undefined) {
      assert.deepEqual(result, { content: [{ type: 'text', text: reply.error }], isError: true }, what);
    } else if (result.structuredContent?.notes === undefined) {
      assert.deepEqual(result, { content: [{ type: 'text', text: EXPECTED[i] }], structuredContent: reply }, what);
      assert.deepEqual([...Object.keys(reply), 'notes'].sort(), Object.keys(tool.outputSchema.properties).sort());
    } else {
      // A result without a defined value: the daemon's texts, and notes saying why.
      const { notes } = result.structuredContent;
      assert.ok(notes.length > 0 && notes.every((note) => typeof note === 'string' && note !== ''), what);
      assert.deepEqual(withoutNotes(result.structuredContent), reply, what);
      assert.deepEqual(result.content, [
        { type: 'text', text: JSON.stringify(result.structuredContent) },
        { type: 'text', text: notes.join('\n') },
      ], what);
      checkNotesDeclared(tool, result.structuredContent, what);
      noted += 1;
    }
  }
  assert.ok(noted > 0, 'some calls give noted results');

  // Names the server does not know, refused with the ones it does.
  for (const [call, text] of refusals(tools)) {
    const result = withoutServerInfo(await client.callTool(call), era, JSON.stringify(call));
    assert.deepEqual(result, { content: [{ type: 'text', text }], isError: true });
  }

  // Arguments of the wrong type are failed calls the model can read.
  const wrong = [
    [{ name: 'roi', arguments: { investment: '1000', revenue: 1500 } }, 'Invalid arguments: investment must be a number'],
    [{ name: 'token_cost', arguments: { model: null, input_tokens: 42 } }, 'Invalid arguments: model must be a string'],
  ];
  for (const [call, text] of wrong) {
    const result = withoutServerInfo(await client.callTool(call), era, call.name);
    assert.deepEqual(result, { content: [{ type: 'text', text }], isError: true });
  }

  // Errors the server answers with, as the client sees them.
  await rejectsWith(client.callTool({ name: 'nope' }), -32602, 'unknown tool');
  await rejectsWith(client.callTool({ name: 'help', arguments: { name: 'ohm' } }), -32602, 'help');
  await rejectsWith(unknownMethod(client, sdk), -32601, 'prompts/list');

  // The server still serves after the errors.
  const again = withoutServerInfo(await client.callTool({ name: 'roi', arguments: { investment: 1, revenue: 2 } }), era, 'roi');
  assert.deepEqual(again.structuredContent, { profit: '1', roi: '100 %', tool: 'roi' });
}

function makeClient(setup) {
  const info = { name: 'tessivo-e2e', version: '1.0.0' };
  return setup.sdk === 'sdk' ? new V1Client(info) : new V2Client(info, setup.options);
}

function makeTransport(setup, tapDir) {
  const parameters = { command: tap, args: [mcpBinary], env: { ...process.env, TAP_DIR: tapDir }, stderr: 'pipe' };
  return setup.sdk === 'sdk' ? new V1StdioTransport(parameters) : new V2StdioTransport(parameters);
}

// The revisions the client's requests named: initialize's, then each _meta's.
function revisionsSpoken(processes) {
  const spoken = new Set();
  for (const { sent } of processes) {
    for (const message of sent) {
      if (message?.method === 'initialize') spoken.add(message.params.protocolVersion);
      const version = message?.params?._meta?.[VERSION_KEY];
      if (version !== undefined) spoken.add(version);
    }
  }
  return [...spoken];
}

function firstMessage(processes) {
  const first = processes.find((p) => p.sent.length > 0)?.sent[0];
  const meta = first?.params?._meta;
  return `${first?.method}${meta ? ` with _meta {${Object.keys(meta).join(', ')}}` : ''}`;
}

async function run(setup) {
  const tapDir = mkdtempSync(join(tmpdir(), 'tessivo-mcp-e2e-'));
  try {
    const client = makeClient(setup);
    const transport = makeTransport(setup, tapDir);
    let stderr = '';
    transport.stderr.on('data', (chunk) => (stderr += chunk));
    let closed = false;
    transport.onclose = () => (closed = true);

    await client.connect(transport);
    if (setup.sdk === 'client') {
      assert.equal(client.getProtocolEra(), setup.era, setup.name);
      assert.equal(client.getNegotiatedProtocolVersion(), setup.revision, setup.name);
    }
    await exercise(client, setup.era, setup.sdk);
    await client.close();
    assert.ok(closed, `${setup.name}: transport closed`);
    assert.equal(stderr, 'Tessivo MCP server v2.1.0 \u2014 JSON-RPC 2.0 on stdin/stdout\n');

    const { processes, counts } = checkWire(tapDir);
    assert.deepEqual(revisionsSpoken(processes), [setup.revision], `${setup.name}: the revisions its requests named`);
    const errors = processes.flatMap((p) => p.written).filter((message) => message.error !== undefined);
    assert.equal(errors.length, PROVOKED_ERRORS, `${setup.name}: ${JSON.stringify(errors)}`);
    const checked = Object.entries(counts).filter(([, n]) => n > 0).map(([revision, n]) => `${n} against ${revision}`);
    console.log(`${setup.name}: spoke ${setup.revision} (${setup.era}); ${processes.length} process(es); ` +
      `first message ${firstMessage(processes)}; server messages valid by the schema: ${checked.join(', ')}`);
  } finally {
    rmSync(tapDir, { recursive: true, force: true });
  }
}

// Raw lines no client would send, in a process of each era, so that every
// kind of error response meets the schema too.
const META = { [VERSION_KEY]: '2026-07-28', 'io.modelcontextprotocol/clientCapabilities': {} };
const RAW = {
  '2026-07-28': [
    { jsonrpc: '2.0', id: 1, method: 'server/discover', params: { _meta: META } },
    { jsonrpc: '2.0', id: 2, method: 'tools/call', params: { name: 'ohm', arguments: { power: -1 }, _meta: META } },
    { jsonrpc: '2.0', id: 3, method: 'tools/call', params: { name: 'ohm', arguments: { current: '2' }, _meta: META } },
    { jsonrpc: '2.0', id: 4, method: 'tools/call', params: { name: 'nope', _meta: META } },
    { jsonrpc: '2.0', id: 5, method: 'tools/list', params: { _meta: { ...META, [VERSION_KEY]: '1900-01-01' } } },
    { jsonrpc: '2.0', id: 6, method: 'tools/list', params: { _meta: { [VERSION_KEY]: '2026-07-28' } } },
    { jsonrpc: '2.0', id: 7, method: 'ping', params: { _meta: META } },
    { jsonrpc: '2.0', id: 8, method: 'server/discover' },
    [{ jsonrpc: '2.0', id: 9, method: 'server/discover', params: { _meta: META } }],
    '{"jsonrpc":"2.0","id":10,',
    { jsonrpc: '1.0', id: 11, method: 'tools/list', params: { _meta: META } },
    { jsonrpc: '2.0', id: 12, method: 'tools/call', params: { name: 'roi', arguments: { investmnet: 1 }, _meta: META } },
    { jsonrpc: '2.0', id: 13, method: 'tools/call', params: { name: 'token_cost', arguments: { model: 'x' }, _meta: META } },
    { jsonrpc: '2.0', id: 14, method: 'tools/call', params: { name: 'roi', arguments: {}, _meta: META } },
  ],
  '2025-11-25': [
    { jsonrpc: '2.0', id: 1, method: 'tools/list' },
    { jsonrpc: '2.0', id: 2, method: 'initialize', params: { protocolVersion: '2025-11-25', capabilities: {} } },
    { jsonrpc: '2.0', id: 3, method: 'tools/call', params: { name: 'ohm', arguments: { current: '2' } } },
    { jsonrpc: '2.0', id: 4, method: 'tools/call', params: { name: 'ohm', arguments: [] } },
    { jsonrpc: '2.0', id: 5, method: 'initialize', params: { protocolVersion: '2025-11-25', capabilities: {} } },
    { jsonrpc: '2.0', id: 6, method: 'logging/setLevel', params: { level: 'debug' } },
    [{ jsonrpc: '2.0', id: 7, method: 'ping' }],
    '{"jsonrpc":"2.0","id":8,',
    { jsonrpc: '2.0', id: 9, method: 'tools/call', params: { name: 'roi', arguments: { investmnet: 1 } } },
    { jsonrpc: '2.0', id: 10, method: 'tools/call', params: { name: 'token_cost', arguments: { model: 'x' } } },
    { jsonrpc: '2.0', id: 11, method: 'tools/call', params: { name: 'margin', arguments: {} } },
  ],
};

function runRaw(revision, messages) {
  const tapDir = mkdtempSync(join(tmpdir(), 'tessivo-mcp-raw-'));
  try {
    const input = messages.map((m) => (typeof m === 'string' ? m : JSON.stringify(m)) + '\n').join('');
    const done = spawnSync(tap, [mcpBinary], { input, encoding: 'utf8', env: { ...process.env, TAP_DIR: tapDir } });
    assert.equal(done.status, 0, done.stderr);
    const { processes, counts } = checkWire(tapDir);
    assert.equal(counts[revision], messages.length, `${revision}: one response each, all of that revision`);
    const codes = processes[0].written.map((m) => m.error?.code ?? (m.result.isError ? 'isError' : 'result'));
    console.log(`raw ${revision}: ${codes.join(' ')}; all valid by the schema`);
  } finally {
    rmSync(tapDir, { recursive: true, force: true });
  }
}

for (const setup of CLIENTS) await run(setup);
for (const [revision, messages] of Object.entries(RAW)) runRaw(revision, messages);
console.log(`e2e: @modelcontextprotocol/sdk ${packageVersion('@modelcontextprotocol/sdk')} and ` +
  `@modelcontextprotocol/client ${packageVersion('@modelcontextprotocol/client')}, ` +
  `${CALLS.length} tool calls each equal to the daemon's replies`);

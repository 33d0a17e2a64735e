// The messages tessivo-mcp wrote in one client's run, as tap.sh recorded
// them, each checked against the MCP schema of the revision it answers
// under: a response to a request whose _meta names a protocol version, or to
// server/discover, against 2026-07-28; any other against 2025-11-25, the
// newest with initialize. A response without an id has the era of the
// process's first message.
import { readFileSync, readdirSync } from 'node:fs';
import { join } from 'node:path';

import { Ajv2020 } from 'ajv/dist/2020.js';
import addFormats from 'ajv-formats';

const MODERN = '2026-07-28';
const LEGACY = '2025-11-25';
const VERSION_KEY = 'io.modelcontextprotocol/protocolVersion';

const isModern = (request) => request?.params?._meta?.[VERSION_KEY] !== undefined || request?.method === 'server/discover';

const ajv = new Ajv2020({ strict: false, allErrors: true });
addFormats(ajv);
for (const revision of [LEGACY, MODERN]) {
  ajv.addSchema(JSON.parse(readFileSync(new URL(`./schema/${revision}.json`, import.meta.url), 'utf8')), revision);
}

function definition(revision, name) {
  const validate = ajv.getSchema(`${revision}#/$defs/${name}`);
  if (!validate) throw new Error(`no ${name} in the ${revision} schema`);
  return validate;
}

// What a response must be beyond a JSON-RPC message of its revision: the
// whole response, or its `result` or `error`, by the method it answers.
const MODERN_RESPONSES = {
  'server/discover': 'DiscoverResultResponse',
  'tools/list': 'ListToolsResultResponse',
  'tools/call': 'CallToolResultResponse',
  'resources/list': 'ListResourcesResultResponse',
  'resources/read': 'ReadResourceResultResponse',
  'resources/templates/list': 'ListResourceTemplatesResultResponse',
};
const LEGACY_RESULTS = {
  initialize: 'InitializeResult',
  'tools/list': 'ListToolsResult',
  'tools/call': 'CallToolResult',
  'resources/list': 'ListResourcesResult',
  'resources/read': 'ReadResourceResult',
  'resources/templates/list': 'ListResourceTemplatesResult',
};
const MODERN_ERRORS = {
  [-32700]: 'ParseError',
  [-32600]: 'InvalidRequestError',
  [-32601]: 'MethodNotFoundError',
  [-32602]: 'InvalidParamsError',
  [-32603]: 'InternalError',
};

function checks(message, revision, method) {
  const list = [[definition(revision, 'JSONRPCMessage'), message, 'JSONRPCMessage']];
  const add = (name, value) => list.push([definition(revision, name), value, name]);
  if ('result' in message) {
    add('JSONRPCResultResponse', message);
    if (revision === MODERN && MODERN_RESPONSES[method]) add(MODERN_RESPONSES[method], message);
    if (revision === LEGACY && LEGACY_RESULTS[method]) add(LEGACY_RESULTS[method], message.result);
  } else {
    add('JSONRPCErrorResponse', message);
    if (revision === MODERN && message.error?.code === -32022) add('UnsupportedProtocolVersionError', message);
    if (revision === MODERN && MODERN_ERRORS[message.error?.code]) add(MODERN_ERRORS[message.error.code], message.error);
  }
  return list;
}

// The messages of a log, a batch as its elements; a line that is not JSON
// (only a client writes one, to provoke the error) as null.
function messages(path) {
  let text = '';
  try {
    text = readFileSync(path, 'utf8');
  } catch {
    return [];
  }
  return text.split('\n').filter((line) => line !== '').flatMap((line) => {
    try {
      return [JSON.parse(line)].flat();
    } catch {
      return [null];
    }
  });
}

// Checks every message written in `dir`; returns, per process, the client's
// messages and the server's, and the count checked against each revision.
export function checkWire(dir) {
  const processes = [];
  const counts = { [LEGACY]: 0, [MODERN]: 0 };
  const failures = [];
  for (const name of readdirSync(dir).filter((file) => file.endsWith('.in')).sort()) {
    const sent = messages(join(dir, name));
    const written = messages(join(dir, name.replace(/\.in$/, '.out')));
    const requests = new Map(sent.filter((m) => m?.method !== undefined && m.id !== undefined).map((m) => [JSON.stringify(m.id), m]));
    const opensModern = isModern(sent[0]);
    for (const message of written) {
      if (message.method !== undefined) failures.push({ message, errors: 'the server sent a request or notification' });
      const request = requests.get(JSON.stringify(message.id));
      const modern = request ? isModern(request) : opensModern;
      const revision = modern ? MODERN : LEGACY;
      for (const [validate, value, kind] of checks(message, revision, request?.method)) {
        if (!validate(value)) failures.push({ revision, kind, message, errors: validate.errors });
      }
      counts[revision] += 1;
    }
    processes.push({ sent, written });
  }
  if (failures.length > 0) {
    throw new Error(`messages not valid by the MCP schema:\n${JSON.stringify(failures.slice(0, 5), null, 1)}`);
  }
  return { processes, counts };
}

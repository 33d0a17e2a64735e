// The calculators' cards as a chat host meets them. tessivo-mcp runs behind
// the official MCP client; its resources are read in both eras. Then each
// card, read with resources/read, is shown by the MCP Apps extension's own
// AppBridge in a sandboxed iframe of headless Chromium, under the
// extension's default content security policy, and used as a person would:
// the tool input and result it is given, a value typed into a box found by
// its caption, a text that is not a number, a refusal, the keyboard alone,
// the host's theme. Every text the card shows must be the one tools/call
// gives for the arguments the card sent through the host. Every message the
// server wrote is checked against its revision's schema.
// usage: node test.mjs WORK_DIR   (TESSIVO_MCP_BIN in the environment)
import assert from 'node:assert/strict';
import { existsSync, mkdirSync, mkdtempSync, rmSync } from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

import { Client } from '@modelcontextprotocol/client';
import { StdioClientTransport } from '@modelcontextprotocol/client/stdio';
import { build } from 'esbuild';
import puppeteer from 'puppeteer-core';

import { checkWire } from './wire_schema.mjs';

const mcpBinary = required('TESSIVO_MCP_BIN');
const work = process.argv[2] ?? required('WORK_DIR');
const tap = new URL('./tap.sh', import.meta.url).pathname;
const screenshots = join(work, 'screenshots');

const MIME = 'text/html;profile=mcp-app';
const EXTENSION = 'io.modelcontextprotocol/ui';
// The policy a host must use for a card that declares none (MCP Apps,
// "UI Resource Format", Host Behavior).
const DEFAULT_CSP = [
  "default-src 'none'",
  "script-src 'self' 'unsafe-inline'",
  "style-src 'self' 'unsafe-inline'",
  "img-src 'self' data:",
  "media-src 'self' data:",
  "connect-src 'none'",
].join('; ');
// The card calls the server this long after the last key; it must show the
// answer within this long of it.
const ANSWER_MS = 3000;

function required(name) {
  const value = process.env[name];
  if (!value) throw new Error(`${name} is not set`);
  return value;
}

async function connect(tapDir, options = {}) {
  const client = new Client({ name: 'tessivo-cards-test', version: '1.0.0' }, options);
  const transport = new StdioClientTransport({
    command: tap,
    args: [mcpBinary],
    env: { ...process.env, TAP_DIR: tapDir },
    stderr: 'pipe',
  });
  await client.connect(transport);
  return client;
}

// What a result says apart from the server's name, which 2026-07-28 adds.
function withoutMeta(result) {
  const { _meta, ...rest } = result;
  return rest;
}

// The client reports either code as "resource not found"; which one the
// server wrote is checked on the wire (notFoundCodes).
async function rejectsAsNotFound(promise, uri) {
  await assert.rejects(promise, (error) => {
    assert.ok([-32602, -32002].includes(error.code), error.message);
    assert.deepEqual(error.data, { uri });
    return true;
  });
}

// The codes the server wrote for reads of unknown resources, by era: the
// 2026-07-28 one for a request naming its version in _meta, else the older.
function notFoundCodes(processes) {
  const codes = { legacy: new Set(), modern: new Set() };
  for (const { sent, written } of processes) {
    const reads = new Map(sent.filter((m) => m?.method === 'resources/read').map((m) => [JSON.stringify(m.id), m]));
    for (const message of written) {
      const request = reads.get(JSON.stringify(message.id));
      if (!request) continue;
      const modern = request.params._meta?.['io.modelcontextprotocol/protocolVersion'] !== undefined;
      if (message.result) {
        // The client keeps these to itself; the schema requires them in 2026-07-28.
        if (modern) assert.equal(message.result.cacheScope, 'public', 'a card is the same for everyone');
        continue;
      }
      assert.deepEqual(message.error.data, { uri: request.params.uri });
      assert.equal(message.error.message, 'Resource not found');
      codes[modern ? 'modern' : 'legacy'].add(message.error.code);
    }
  }
  return { legacy: [...codes.legacy], modern: [...codes.modern] };
}

// --- The resources, in each era ---------------------------------------------

async function checkResources(client, era, tools) {
  assert.deepEqual(client.getServerCapabilities().resources, {}, era);
  assert.deepEqual(client.getServerCapabilities().extensions, { [EXTENSION]: {} }, era);

  const listed = await client.listTools();
  for (const tool of listed.tools) {
    const uri = `ui://tessivo/${tool.name}`;
    assert.deepEqual(tool._meta, { ui: { resourceUri: uri }, 'ui/resourceUri': uri }, `${era}: ${tool.name}`);
  }

  const { resources } = await client.listResources();
  assert.deepEqual(resources.map((resource) => resource.uri), tools.map((tool) => tool._meta.ui.resourceUri), era);
  const pages = new Map();
  for (const resource of resources) {
    assert.equal(resource.mimeType, MIME);
    assert.equal(resource.name, resource.uri.slice('ui://tessivo/'.length));
    assert.ok(resource.title && resource.description, `${era}: ${resource.uri} has a title and a description`);
    const read = withoutMeta(await client.readResource({ uri: resource.uri }));
    assert.equal(read.contents.length, 1);
    const [content] = read.contents;
    assert.equal(content.uri, resource.uri);
    assert.equal(content.mimeType, MIME);
    assert.deepEqual(content._meta, { ui: { prefersBorder: true } });
    const bytes = Buffer.byteLength(content.text);
    assert.equal(bytes, resource.size, `${resource.uri}: size as listed`);
    assert.ok(bytes < 64 * 1024, `${resource.uri} has ${bytes} bytes`);
    // Self-contained: nothing is fetched from anywhere.
    assert.doesNotMatch(content.text, /<(link|img|iframe)\b|\bsrc=|\bhref=|@import|url\(/i, resource.uri);
    pages.set(resource.name, content.text);
  }
  assert.deepEqual(withoutMeta(await client.listResourceTemplates()).resourceTemplates, []);

  const unknown = 'ui://tessivo/nope';
  await rejectsAsNotFound(client.readResource({ uri: unknown }), unknown);
  return pages;
}

// --- The host page -------------------------------------------------------------

async function hostBundle() {
  const bundled = await build({
    entryPoints: [new URL('./host.js', import.meta.url).pathname],
    bundle: true,
    format: 'iife',
    platform: 'browser',
    write: false,
    logLevel: 'error',
  });
  return bundled.outputFiles[0].text;
}

// Loopback only, on a port the system picks: the host page, its script,
// and each card under the policy a host gives it.
function serve(pages, script) {
  const server = createServer((request, response) => {
    const url = new URL(request.url, 'http://localhost');
    const card = url.pathname.startsWith('/card/') ? pages.get(url.pathname.slice('/card/'.length)) : undefined;
    if (url.pathname === '/') {
      response.writeHead(200, { 'content-type': 'text/html; charset=utf-8' });
      response.end('<!DOCTYPE html><html lang="en"><head><meta charset="utf-8"><title>Host</title>' +
        '<style>body{margin:0;background:#fff}iframe{border:1px solid #ccc;width:560px;height:420px}</style>' +
        '<script src="/host.js"></script></head><body></body></html>');
    } else if (url.pathname === '/host.js') {
      response.writeHead(200, { 'content-type': 'text/javascript; charset=utf-8' });
      response.end(script);
    } else if (url.pathname === '/favicon.ico') {
      response.writeHead(204).end();
    } else if (card !== undefined) {
      response.writeHead(200, { 'content-type': 'text/html; charset=utf-8', 'content-security-policy': DEFAULT_CSP });
      response.end(card);
    } else {
      response.writeHead(404).end();
    }
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

function chromiumPath() {
  for (const path of ['/usr/lib/chromium/chromium', '/usr/bin/chromium']) if (existsSync(path)) return path;
  return undefined;
}

async function launch(profile) {
  const executablePath = chromiumPath();
  if (!executablePath) {
    throw new Error("Chromium is not installed (Debian's chromium package; tools/deps installs it)");
  }
  const args = [
    '--headless',
    '--disable-gpu',
    '--no-first-run',
    '--disable-background-networking',
    '--disable-component-update',
    '--disable-sync',
    `--user-data-dir=${profile}`,
  ];
  // Its own sandbox cannot start as root; as anyone else it stays on.
  if (process.getuid() === 0) args.push('--no-sandbox');
  try {
    return await puppeteer.launch({ executablePath, args, headless: true, userDataDir: profile, timeout: 60000 });
  } catch (error) {
    throw new Error(`Chromium could not start (${executablePath} ${args.join(' ')}): ${error.message}`);
  }
}

// --- One card ------------------------------------------------------------------

// What the card shows: each box's text, mark and invalid state, each result
// by its reply member, and the refusal.
function cardState() {
  const boxes = {};
  for (const box of document.querySelectorAll('input[name]')) {
    boxes[box.name] = {
      value: box.value,
      mark: document.getElementById(`${box.id}-mark`).textContent,
      invalid: box.getAttribute('aria-invalid') === 'true',
    };
  }
  const results = {};
  for (const place of document.querySelectorAll('[data-result]')) results[place.dataset.result] = place.textContent;
  return { boxes, results, alert: document.querySelector('.alert').textContent };
}

function callsOf(log) {
  return log.filter((entry) => entry.from === 'card' && entry.message.method === 'tools/call');
}

class CardSession {
  constructor(page, client, tool) {
    this.page = page;
    this.client = client;
    this.tool = tool;
  }

  async open(toolInput, hostContext = { theme: 'light' }) {
    const toolResult = await this.client.callTool({ name: this.tool.name, arguments: toolInput });
    await this.page.evaluate((options) => window.openCard(options), {
      tool: this.tool.name,
      src: `/card/${this.tool.name}`,
      hostContext,
      toolInput,
      toolResult,
    });
    const frameElement = await this.page.$('iframe');
    this.frame = await frameElement.contentFrame();
    return toolResult;
  }

  state() {
    return this.frame.evaluate(cardState);
  }

  log() {
    return this.page.evaluate(() => window.protocolLog);
  }

  // Focuses the box captioned `caption` by clicking its caption, as a person
  // does, and checks it is the box the accessibility tree names so.
  async focusBox(caption) {
    const box = await this.frame.$(`::-p-aria(${JSON.stringify(caption)})`);
    assert.ok(box, `${this.tool.name}: no box is labelled "${caption}"`);
    const labels = await this.frame.$$('label');
    for (const label of labels) {
      if ((await label.evaluate((node) => node.textContent)) === caption) await label.click();
    }
    assert.ok(await box.evaluate((node) => node === document.activeElement), `clicking "${caption}" focuses its box`);
    return box.evaluate((node) => node.name);
  }

  async replaceFocusedText(text) {
    await this.page.keyboard.down('Control');
    await this.page.keyboard.press('KeyA');
    await this.page.keyboard.up('Control');
    await this.page.keyboard.press('Backspace');
    await this.page.keyboard.type(text, { delay: 20 });
  }

  // After the last key: the call the card made through the host, and the
  // card showing, within ANSWER_MS, what tools/call gives for its arguments.
  // `matches` tells the call made after the last key by its arguments.
  async settled(matches, what) {
    const started = Date.now();
    let call;
    do {
      call = callsOf(await this.log()).at(-1)?.message;
      if (call && matches(call.params.arguments ?? {})) break;
      call = undefined;
      await new Promise((resolve) => setTimeout(resolve, 50));
    } while (Date.now() - started < ANSWER_MS);
    assert.ok(call, `${what}: within ${ANSWER_MS} ms the card called tools/call through the host`);
    assert.equal(call.params.name, this.tool.name);
    const expected = withoutMeta(await this.client.callTool(call.params));
    const wanted = expectedState(expected);
    try {
      await this.frame.waitForFunction(
        (results, alert, notes) => {
          const shown = {};
          for (const place of document.querySelectorAll('[data-result]')) shown[place.dataset.result] = place.textContent;
          return Object.entries(results).every(([name, text]) => shown[name] === text) &&
            document.querySelector('.alert').textContent === alert &&
            document.querySelector('.notes').textContent === notes;
        },
        { timeout: Math.max(ANSWER_MS - (Date.now() - started), 1) },
        wanted.results,
        wanted.alert,
        wanted.notes,
      );
    } catch {
      assert.fail(`${what}: within ${ANSWER_MS} ms the card shows ${JSON.stringify(await this.state())}, ` +
        `not ${JSON.stringify(wanted)} (tools/call with ${JSON.stringify(call.params.arguments)})`);
    }
    return { args: call.params.arguments, expected };
  }
}

// The results a card must show for a tools/call result: the server's texts,
// or the refusal's text with the texts the card holds for a refusal.
function expectedState(result) {
  const texts = result.content.map((item) => item.text);
  if (result.isError) return { results: {}, alert: texts.join(' '), notes: '' };
  // Every result is a text; the notes that say why a result has no defined
  // value are the texts after the first.
  const results = Object.fromEntries(Object.entries(result.structuredContent)
    .filter(([name, value]) => name !== 'tool' && typeof value === 'string'));
  return { results, alert: '', notes: texts.slice(1).join(' ') };
}

// A first value for each input: for numbers small, different and positive;
// for a name its default in capitals, which the card must show as the
// server spells it.
function firstInput(tool) {
  const args = {};
  Object.entries(tool.inputSchema.properties).forEach(([name, property], i) => {
    args[name] = property.type === 'number' ? [12, 3, 0.5, 7][i % 4] : String(property.default).toUpperCase();
  });
  return args;
}

function seeMessages(log, seen) {
  for (const { from, message } of log) {
    const name = message.method ?? (message.error ? 'an error' : 'a result');
    seen.messages.add(`${from === 'card' ? 'card to host' : 'host to card'}: ${name}`);
  }
}

async function exerciseCard(page, client, tool, seen) {
  const session = new CardSession(page, client, tool);
  const what = (step) => `${tool.name}: ${step}`;

  // The tool input and result the host sends are shown as they are.
  const input = firstInput(tool);
  const given = expectedState(withoutMeta(await session.open(input)));
  await session.frame.waitForFunction((results, notes) =>
    Object.entries(results).every(([name, text]) => document.querySelector(`[data-result="${name}"]`).textContent === text) &&
    document.querySelector('.notes').textContent === notes,
  { timeout: ANSWER_MS }, given.results, given.notes).catch(() => assert.fail(what(`the tool result given: ${JSON.stringify(given)}`)));
  if (given.notes) seen.notes.push(`${tool.name}: ${given.notes}`);
  const shownFirst = await session.state();
  for (const [name, value] of Object.entries(input)) {
    if (typeof value === 'number') assert.equal(shownFirst.boxes[name].value, String(value), what(name));
  }
  // Each result is announced when it changes.
  assert.ok(await session.frame.$$eval('[data-result]', (places) =>
    places.every((place) => place.closest('[aria-live="polite"]') !== null)), what('results in live regions'));

  const captions = await session.frame.$$eval('label', (labels) => labels.map((label) => label.textContent));
  assert.ok(captions.length > 0, what('has captioned boxes'));

  // A number typed into the first box, found by its caption.
  const first = await session.focusBox(captions[0]);
  await session.replaceFocusedText('7.5');
  await session.settled((a) => a[first] === 7.5, what(`7.5 typed into "${captions[0]}"`));

  // The keyboard alone: Tab to the next box and type there.
  if (captions.length > 1) {
    await page.keyboard.press('Tab');
    const second = await session.frame.evaluate(() => document.activeElement.name);
    const secondCaption = await session.frame.evaluate(() => document.querySelector(`label[for="${document.activeElement.id}"]`)?.textContent);
    assert.equal(secondCaption, captions[1], what('Tab moves to the next box'));
    await session.replaceFocusedText('40');
    await session.settled((a) => a[second] === 40 && a[first] === 7.5, what(`40 typed after Tab into "${captions[1]}"`));
  }

  // Text that is not a number: marked as the window marks it.
  await session.focusBox(captions[0]);
  await session.replaceFocusedText('12 W');
  // Left out of the call, so that the server counts it as the box's fallback.
  await session.settled((a) => !(first in a), what('"12 W" typed'));
  let state = await session.state();
  assert.match(state.boxes[first].mark, /^Not a number: counted as -?[0-9.]+$/, what('the mark'));
  assert.equal(state.boxes[first].invalid, true);
  seen.marks.push(`${tool.name}: ${state.boxes[first].mark}`);
  await page.screenshot({ path: join(screenshots, `${tool.name}-not-a-number.png`) });

  // A text on its way to a number is not marked while it is typed; the
  // mark goes as soon as the text reads.
  await session.replaceFocusedText('-');
  state = await session.state();
  assert.equal(state.boxes[first].mark, '', what('"-" while typing'));

  // A negative number: what the server says, a refusal included, is shown.
  await session.replaceFocusedText('-5');
  const negative = await session.settled((a) => a[first] === -5, what('-5 typed'));
  if (negative.expected.isError) {
    state = await session.state();
    seen.refusals.push(`${tool.name}: ${state.alert}`);
    const refused = await session.frame.$$eval('[data-refused]', (places) =>
      places.every((place) => place.textContent === place.dataset.refused));
    assert.ok(refused, what('a refusal shows the results of zero values, as the window does'));
  }

  // The selector of a choice, by keyboard: focus its forward arrow (named as
  // its choice names it) and press Enter.
  const selector = await session.frame.$('[data-models]');
  if (selector) {
    const rows = JSON.parse(await selector.evaluate((node) => node.dataset.models));
    const input = await selector.evaluate((node) => node.dataset.input);
    const before = await selector.evaluate((node) => node.textContent);
    const next = await session.frame.$('button[data-step="1"]');
    assert.ok(next, what(`a forward arrow beside the ${input} selector`));
    assert.ok(await next.evaluate((node) => node.getAttribute('aria-label')), what('the forward arrow has a name'));
    await next.focus();
    await page.keyboard.press('Enter');
    const after = rows[(rows.indexOf(before) + 1) % rows.length];
    await session.settled((a) => a[input] === after, what(`the next ${input}`));
  }

  // After the user's change the card told the model what was computed.
  const log = await session.log();
  seeMessages(log, seen);
  const context = log.filter((entry) => entry.from === 'card' && entry.message.method === 'ui/update-model-context');
  assert.ok(context.length > 0, what('ui/update-model-context after a change'));
  assert.equal(context.at(-1).message.params.structuredContent.tool, tool.name);

  await page.screenshot({ path: join(screenshots, `${tool.name}.png`) });
  return session;
}

// The host's theme: a dark one with its own variables, followed at once.
async function checkTheme(session) {
  await session.page.evaluate(() => window.changeHostContext({
    theme: 'dark',
    styles: { variables: { '--color-background-primary': 'rgb(10, 20, 30)', '--color-text-primary': 'rgb(250, 240, 230)' } },
  }));
  await session.frame.waitForFunction(() => getComputedStyle(document.body).backgroundColor === 'rgb(10, 20, 30)' &&
    getComputedStyle(document.body).color === 'rgb(250, 240, 230)', { timeout: ANSWER_MS });
  assert.equal(await session.frame.evaluate(() => getComputedStyle(document.documentElement).colorScheme), 'dark');
  await session.page.screenshot({ path: join(screenshots, `${session.tool.name}-dark.png`) });
}

// The policy holds in the card: it can reach nothing.
async function checkSandbox(session) {
  const reached = await session.frame.evaluate(() => fetch('/host.js').then(() => 'fetched', () => 'refused'));
  assert.equal(reached, 'refused', 'the card can fetch nothing');
  assert.equal(await session.frame.evaluate(() => self.origin), 'null', 'the card runs in an opaque origin');
  assert.equal(await session.page.$eval('iframe', (frame) => frame.getAttribute('sandbox')), 'allow-scripts');
}

// --- The run -------------------------------------------------------------------

const tapDir = mkdtempSync(join(tmpdir(), 'tessivo-cards-tap-'));
const profile = mkdtempSync(join(tmpdir(), 'tessivo-cards-chromium-'));
rmSync(screenshots, { recursive: true, force: true });
mkdirSync(screenshots, { recursive: true });
let browser;
let server;
const clients = [];
try {
  const legacy = await connect(tapDir);
  clients.push(legacy);
  const modern = await connect(tapDir, { versionNegotiation: { mode: { pin: '2026-07-28' } } });
  clients.push(modern);
  const { tools } = await legacy.listTools();
  const pages = await checkResources(legacy, 'legacy', tools);
  const modernPages = await checkResources(modern, 'modern', tools);
  assert.deepEqual([...modernPages], [...pages], 'both eras read the same cards');

  server = await serve(pages, await hostBundle());
  browser = await launch(profile);
  const page = await browser.newPage();
  await page.setViewport({ width: 600, height: 480 });
  const problems = [];
  page.on('console', (message) => {
    if (message.type() === 'error' || message.type() === 'warn') problems.push(message.text());
  });
  page.on('pageerror', (error) => problems.push(error.message));
  await page.exposeFunction('hostCallTool', async (params) => legacy.callTool(params));
  await page.goto(`http://127.0.0.1:${server.address().port}/`);

  const seen = { marks: [], refusals: [], notes: [], messages: new Set() };
  let last;
  for (const tool of tools) last = await exerciseCard(page, legacy, tool, seen);
  await checkSandbox(last);
  await checkTheme(last);
  seeMessages(await last.log(), seen);

  assert.ok(seen.refusals.length > 0, 'a refusal was shown');
  // The fetch refused above is the one thing the policy may report.
  const unexpected = problems.filter((text) => !(text.includes('/host.js') && /Content Security Policy/.test(text)));
  assert.deepEqual(unexpected, [], 'no error or warning in the console');

  const { counts, processes } = checkWire(tapDir);
  assert.deepEqual(notFoundCodes(processes), { legacy: [-32002], modern: [-32602] });
  console.log(`cards: ${tools.length}, each in Chromium ${(await browser.version()).replace(/^\D*/, '')}`);
  console.log(`marks shown:\n  ${seen.marks.join('\n  ')}`);
  console.log(`refusals shown:\n  ${seen.refusals.join('\n  ')}`);
  console.log(`notes shown with a tool result given:\n  ${seen.notes.join('\n  ') || '(none)'}`);
  console.log(`host protocol messages seen:\n  ${[...seen.messages].sort().join('\n  ')}`);
  console.log(`server messages valid by their schema: ${JSON.stringify(counts)}`);
  console.log(`screenshots: ${screenshots}`);
} finally {
  for (const client of clients) await client.close().catch(() => {});
  if (browser) await browser.close().catch(() => {});
  if (server) server.close();
  rmSync(profile, { recursive: true, force: true });
  rmSync(tapDir, { recursive: true, force: true });
}

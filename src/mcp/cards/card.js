// The script every card shares. The markup says what it works on: the tool
// (main[data-tool]), each box's argument (input[name]) and each result's
// reply member (data-result). Every result it shows is a text the server
// wrote; the script only turns typed text into the numbers of a tool call,
// by the window's rules for reading a box.
(() => {
  'use strict';
  const card = document.querySelector('main[data-tool]');
  const tool = card.dataset.tool;
  const title = card.querySelector('h1').textContent;
  const boxes = Array.from(card.querySelectorAll('input[name]'));
  const results = Array.from(card.querySelectorAll('[data-result]'));
  const alertText = card.querySelector('.alert');
  const notes = card.querySelector('.notes');
  const selector = card.querySelector('[data-models]');
  const models = selector ? JSON.parse(selector.dataset.models) : [];
  let model = 0;

  // --- Reading a box, as the window does -----------------------------------
  const SPACE = '[\\t\\n\\v\\f\\r \\u0085\\u00a0\\u1680\\u2000-\\u200a\\u2028\\u2029\\u202f\\u205f\\u3000]';
  const TRIM = new RegExp('^' + SPACE + '+|' + SPACE + '+$', 'g');
  const NUMBER = /^[+-]?(?:inf|infinity|nan|(?:[0-9]+\.?[0-9]*|\.[0-9]+)(?:e[+-]?[0-9]+)?)$/i;

  // What a box holds: nothing, a number a call can carry, or a text the
  // server counts as the box's fallback (said by the box's mark).
  function read(box) {
    const text = box.value.replace(TRIM, '');
    if (text === '') return { kind: 'empty' };
    if (!NUMBER.test(text)) return { kind: 'unreadable', note: box.dataset.unreadable };
    const value = Number(text);  // correctly rounded, as the window reads it
    if (!Number.isFinite(value)) return { kind: 'unreadable', note: box.dataset.notFinite };
    return { kind: 'number', value };
  }

  function mark(box, note) {
    const place = document.getElementById(box.id + '-mark');
    place.textContent = note || '';
    if (note) box.setAttribute('aria-invalid', 'true');
    else box.removeAttribute('aria-invalid');
  }

  function callArguments() {
    const args = {};
    for (const box of boxes) {
      const held = read(box);
      mark(box, held.note);
      if (held.kind === 'number') args[box.name] = held.value;
    }
    if (selector) args[selector.dataset.input] = models[model];
    return args;
  }

  // --- Showing what the server wrote ---------------------------------------
  function showModel(index) {
    model = index;
    if (selector) selector.textContent = models[model];
  }

  function texts(result) {
    return (result.content || []).filter((item) => item.type === 'text').map((item) => item.text);
  }

  function replyOf(result) {
    if (result.structuredContent && typeof result.structuredContent === 'object') return result.structuredContent;
    try {
      return JSON.parse(texts(result)[0]);
    } catch {
      return {};
    }
  }

  // A failed call (such as the Ohm's law refusal) shows its text, and the
  // results the window shows then: those of zero values.
  function show(result) {
    const said = texts(result);
    if (result.isError) {
      for (const place of results) {
        if (place !== selector) place.textContent = place.dataset.refused;
      }
      alertText.textContent = said.join(' ');
      notes.textContent = '';
      return;
    }
    const reply = replyOf(result);
    for (const place of results) {
      const text = reply[place.dataset.result];
      if (typeof text !== 'string') continue;
      if (place === selector) {
        const index = models.indexOf(text);
        if (index >= 0) showModel(index);
      } else {
        place.textContent = text;
      }
    }
    alertText.textContent = '';
    // Why a result has no defined value, one note a line.
    notes.textContent = said.slice(1).join(' ');
  }

  function showInput(args) {
    for (const box of boxes) {
      const value = args[box.name];
      box.value = value === undefined || value === null ? '' : String(value);
      mark(box, read(box).note);
    }
    const name = selector && args[selector.dataset.input];
    if (typeof name === 'string') {
      const index = models.findIndex((m) => m.toLowerCase() === name.toLowerCase());
      if (index >= 0) showModel(index);
    }
  }

  // --- The host: JSON-RPC 2.0 over postMessage -----------------------------
  let nextId = 1;
  const pending = new Map();
  let hostCapabilities = {};

  function post(message) {
    window.parent.postMessage(Object.assign({ jsonrpc: '2.0' }, message), '*');
  }
  function request(method, params) {
    const id = nextId++;
    post({ id, method, params });
    return new Promise((resolve, reject) => pending.set(id, { resolve, reject }));
  }
  function notify(method, params) {
    post({ method, params });
  }

  function applyContext(context) {
    if (!context) return;
    if (context.theme === 'dark' || context.theme === 'light') document.documentElement.dataset.theme = context.theme;
    const variables = context.styles && context.styles.variables;
    if (variables) {
      for (const [name, value] of Object.entries(variables)) {
        if (name.startsWith('--') && typeof value === 'string') document.documentElement.style.setProperty(name, value);
      }
    }
  }

  const notifications = {
    'ui/notifications/tool-input': (params) => showInput(params.arguments || {}),
    'ui/notifications/tool-result': (params) => show(params),
    'ui/notifications/host-context-changed': (params) => applyContext(params),
  };

  window.addEventListener('message', (event) => {
    if (event.source !== window.parent) return;
    const message = event.data;
    if (!message || message.jsonrpc !== '2.0') return;
    if (message.method === undefined) {
      const waiting = pending.get(message.id);
      if (!waiting) return;
      pending.delete(message.id);
      if (message.error) waiting.reject(message.error);
      else waiting.resolve(message.result);
      return;
    }
    if (message.id !== undefined) {
      // Requests of the host: a teardown needs nothing saved.
      if (message.method === 'ui/resource-teardown' || message.method === 'ping') post({ id: message.id, result: {} });
      else post({ id: message.id, error: { code: -32601, message: 'Method not found: ' + message.method } });
      return;
    }
    const handle = notifications[message.method];
    if (handle) handle(message.params || {});
  });

  // --- A user's edit: the server computes, after a pause in typing --------
  const PAUSE_MS = 300;
  let timer = 0;
  let latest = 0;

  function tellModel(args, result) {
    if (!hostCapabilities.updateModelContext) return;
    const said = result.isError ? texts(result).join(' ') : JSON.stringify(replyOf(result));
    request('ui/update-model-context', {
      content: [{ type: 'text', text: 'In the ' + title + ' card the user computed ' + tool + ' with ' +
        JSON.stringify(args) + ': ' + said }],
      structuredContent: { tool, arguments: args, result: result.isError ? { error: said } : replyOf(result) },
    }).catch(() => {});
  }

  function recompute() {
    timer = 0;
    const args = callArguments();
    const call = ++latest;
    request('tools/call', { name: tool, arguments: args }).then(
      (result) => {
        if (call !== latest) return;  // a later edit's answer is on its way
        show(result);
        tellModel(args, result);
      },
      (error) => {
        if (call === latest) alertText.textContent = (error && error.message) || String(error);
      },
    );
  }

  function edited() {
    clearTimeout(timer);
    timer = setTimeout(recompute, PAUSE_MS);
  }

  for (const box of boxes) {
    box.addEventListener('input', () => {
      // Marks come after the pause, so that "-" or "1e" on the way to a
      // number is not marked while it is typed.
      mark(box, '');
      edited();
    });
  }
  if (selector) {
    for (const button of card.querySelectorAll('[data-step]')) {
      button.addEventListener('click', () => {
        showModel((model + Number(button.dataset.step) + models.length) % models.length);
        edited();
      });
    }
  }

  // --- Start ---------------------------------------------------------------
  let lastSize = '';
  function sendSize() {
    const width = Math.ceil(document.documentElement.scrollWidth);
    const height = Math.ceil(document.documentElement.scrollHeight);
    if (width + 'x' + height === lastSize) return;
    lastSize = width + 'x' + height;
    notify('ui/notifications/size-changed', { width, height });
  }

  request('ui/initialize', {
    appInfo: { name: 'tessivo-' + tool, version: card.dataset.version },
    appCapabilities: {},
    protocolVersion: '2026-01-26',
  }).then((result) => {
    hostCapabilities = result.hostCapabilities || {};
    applyContext(result.hostContext);
    notify('ui/notifications/initialized', {});
    sendSize();
    if (typeof ResizeObserver === 'function') new ResizeObserver(sendSize).observe(document.body);
  }, () => {});
})();

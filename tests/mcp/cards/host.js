// The host page's script, bundled for the browser when the test starts: the
// MCP Apps extension's own AppBridge, talking to one card in a sandboxed
// iframe. Tool calls go out to the test (window.hostCallTool), which makes
// them with the official MCP client; every message either side posts is kept
// in window.protocolLog.
import { AppBridge, PostMessageTransport } from '@modelcontextprotocol/ext-apps/app-bridge';

const HOST = { name: 'tessivo-cards-test', version: '1.0.0' };
const CAPABILITIES = { serverTools: {}, updateModelContext: { text: {}, structuredContent: {} } };

window.protocolLog = [];
const log = (from, message) => window.protocolLog.push({ from, message: JSON.parse(JSON.stringify(message)) });

window.openCard = async ({ tool, src, hostContext, toolInput, toolResult }) => {
  window.protocolLog = [];
  const frame = document.createElement('iframe');
  frame.setAttribute('sandbox', 'allow-scripts');
  frame.title = tool;
  frame.src = src;
  document.body.replaceChildren(frame);

  const bridge = new AppBridge(null, HOST, CAPABILITIES, { hostContext });
  bridge.oncalltool = (params) => window.hostCallTool(params);
  bridge.onupdatemodelcontext = async () => ({});
  bridge.onsizechange = ({ height }) => {
    if (height) frame.style.height = `${height}px`;
  };
  const initialized = new Promise((resolve) => {
    bridge.oninitialized = resolve;
  });
  window.addEventListener('message', (event) => {
    if (event.source === frame.contentWindow) log('card', event.data);
  });
  const transport = new PostMessageTransport(frame.contentWindow, frame.contentWindow);
  const send = transport.send.bind(transport);
  transport.send = (message, options) => {
    log('host', message);
    return send(message, options);
  };
  await bridge.connect(transport);
  await initialized;
  await bridge.sendToolInput({ arguments: toolInput });
  await bridge.sendToolResult(toolResult);
  window.bridge = bridge;
};

window.changeHostContext = (context) => window.bridge.sendHostContextChange(context);

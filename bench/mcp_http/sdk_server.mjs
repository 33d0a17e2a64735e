// The comparison server: the official TypeScript SDK's McpServer on its
// Streamable HTTP transport (stateless, JSON replies), with one tool doing
// Ohm's law as tessivo's `ohm` does, so the two differ in their servers only.
import http from 'node:http';
import { McpServer } from '@modelcontextprotocol/sdk/server/mcp.js';
import { StreamableHTTPServerTransport } from '@modelcontextprotocol/sdk/server/streamableHttp.js';
import { z } from 'zod';

function server() {
  const mcp = new McpServer({ name: 'sdk-ohm', version: '1.0.0' });
  mcp.tool('ohm', { current: z.number().optional(), resistance: z.number().optional() }, async ({ current = 0, resistance = 0 }) => {
    const reply = { current: `${current} Amps(A)`, power: `${current * current * resistance} Watts(W)`,
      resistance: `${resistance} Ohms(Ω)`, tool: 'ohm', voltage: `${current * resistance} Volts(V)` };
    return { content: [{ type: 'text', text: JSON.stringify(reply) }], structuredContent: reply };
  });
  return mcp;
}

const listener = http.createServer(async (request, response) => {
  let body = '';
  for await (const chunk of request) body += chunk;
  // Stateless: a server and transport per request, as the SDK's examples do.
  const transport = new StreamableHTTPServerTransport({ sessionIdGenerator: undefined, enableJsonResponse: true });
  const mcp = server();
  response.on('close', () => { transport.close(); mcp.close(); });
  await mcp.connect(transport);
  await transport.handleRequest(request, response, JSON.parse(body));
});
listener.listen(0, '127.0.0.1', () => process.stderr.write(`Streamable HTTP at http://127.0.0.1:${listener.address().port}/mcp\n`));

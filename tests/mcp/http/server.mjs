// tessivo-mcp --http on a loopback port the system picks, read from its banner.
import { spawn } from 'node:child_process';

export function startHttpServer(binary, extraArgs = []) {
  return new Promise((resolve, reject) => {
    const child = spawn(binary, ['--http', '127.0.0.1:0', ...extraArgs], { stdio: ['ignore', 'ignore', 'pipe'] });
    let stderr = '';
    let exited = false;
    child.on('exit', () => (exited = true));
    child.on('error', reject);
    child.stderr.on('data', (chunk) => {
      stderr += chunk;
      const found = /http:\/\/127\.0\.0\.1:(\d+)\/mcp\n/.exec(stderr);
      if (found) {
        resolve({ port: Number(found[1]), running: () => !exited, stop: () => child.kill('SIGTERM') });
      }
    });
    setTimeout(() => reject(new Error(`no banner within 10 s: ${stderr}`)), 10000).unref();
  });
}

// Serves a folder the way `./quartet web serve` serves the built site (quartet-songdb site), or a
// song database (quartet-songdb serve), on a free port of this machine, for one test.
import { spawn } from 'node:child_process';
import { once } from 'node:events';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

import { setting } from './settings.mjs';

// Starts `quartet-songdb <command> <args>` and waits for the address it prints.
async function startServer(command, args, environment = {}) {
  const child = spawn(setting('QUARTET_SONGDB'), [command, ...args, '--port', '0'], {
    env: { ...process.env, ...environment },
    stdio: ['ignore', 'pipe', 'pipe'],
  });
  let errors = '';
  child.stderr.on('data', (chunk) => { errors += chunk; });
  let printed = '';
  const address = await new Promise((resolve, reject) => {
    child.stdout.on('data', (chunk) => {
      printed += chunk;
      const found = /serving .* at (https?:\/\/\S+)/.exec(printed);
      if (found) resolve(found[1]);
    });
    child.on('exit', (code) => reject(new Error(`quartet-songdb ${command} ended (status ${code}) before serving: ${errors}`)));
  });
  return {
    address,
    // What it wrote on standard error: its access log, and its failures.
    log: () => errors,
    async stop() {
      if (child.exitCode !== null) return;
      child.kill('SIGTERM');
      await once(child, 'exit');
    },
  };
}

// The built site, or another folder laid out like it.
export function serveSite(folder = setting('QUARTET_WEB_SITE')) {
  return startServer('site', [folder]);
}

// A song database folder that quartet-songdb build wrote, with its secret and further serve options.
export function serveDatabase(folder, secret, options = []) {
  return startServer('serve', [folder, ...options], { QUARTET_SONGDB_SECRET: secret });
}

// A copy of the built site that a test may change, its folders included, without the gzipped twins
// (which would go out in place of a changed file) and without the file named `missing` (a path in
// the site); removed when the test ends.
export function copyOfSite(t, missing = null) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'quartet-site-'));
  t.after(() => fs.rmSync(folder, { recursive: true, force: true }));
  const built = setting('QUARTET_WEB_SITE');
  fs.cpSync(built, folder, {
    recursive: true,
    filter: (source) => !source.endsWith('.gz') && path.relative(built, source) !== missing,
  });
  return folder;
}

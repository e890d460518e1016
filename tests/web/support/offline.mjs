// The game as the service worker keeps it: what it keeps, and a visit after which it is kept.
import fs from 'node:fs';
import path from 'node:path';

import { FIRST_FRAME } from './browser.mjs';
import { setting } from './settings.mjs';

// The built-in songs' music, as the built site holds it.
const MUSIC = fs.readdirSync(path.join(setting('QUARTET_WEB_SITE'), 'music')).filter((file) => !file.startsWith('.'))
  .map((file) => `/music/${file}`);

// In the order keptCaches gives them.
export const KEPT_FILES = ['/', '/index.html', '/manifest.webmanifest', '/offline.js', '/quartet-192.png', '/quartet-512.png',
                           '/quartet.data', '/quartet.js', '/quartet.wasm', ...MUSIC].sort();

// The caches the page's origin holds, each with the paths it keeps.
export function keptCaches(page) {
  return page.evaluate(async () => {
    const kept = {};
    for (const name of await window.caches.keys())
      kept[name] = (await (await window.caches.open(name)).keys()).map((request) => new URL(request.url).pathname).sort();
    return kept;
  });
}

// Opens the page and waits until its service worker has kept the game and answers the page.
export async function visitAndKeep(page, consoleLog, address) {
  const since = consoleLog.lines.length;
  await page.goto(`${address}/`);
  await consoleLog.next(FIRST_FRAME, 30, since);
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null, { timeout: 10_000 });
}

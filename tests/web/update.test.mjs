// A new build served after a visit replaces the game the service worker kept, whole, under a new name.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';

import { FIRST_FRAME, launchBrowser, openPhone } from './support/browser.mjs';
import { KEPT_FILES, keptCaches, visitAndKeep } from './support/offline.mjs';
import { setting } from './support/settings.mjs';
import { copyOfSite, serveSite } from './support/site.mjs';

test('a new build served after a visit replaces the kept game whole, under a new name', { timeout: 240_000 }, async (t) => {
  const folder = copyOfSite(t);
  const site = await serveSite(folder);
  t.after(() => site.stop());
  const browser = await launchBrowser();
  t.after(() => browser.close());
  const { page, console } = await openPhone(browser);
  await visitAndKeep(page, console, site.address);
  const [before] = Object.keys(await keptCaches(page));

  // The next build: its page differs, so the build writes a worker that keeps it under a new name.
  fs.appendFileSync(path.join(folder, 'index.html'), '<!-- the next build -->\n');
  const worker = path.join(folder, 'service-worker.js');
  const files = /const FILES = \[(.*)\];/.exec(fs.readFileSync(worker, 'utf8'))[1].split(', ').map((file) => file.slice(1, -1))
    .filter((file) => file !== './');
  execFileSync('cmake', [`-DSITE=${folder}`, `-DFILES=${files.join(',')}`, `-DTEMPLATE=${setting('QUARTET_WEB_PAGE')}/service-worker.js.in`,
                         `-DOUTPUT=${worker}`, '-P', setting('QUARTET_SERVICE_WORKER_SCRIPT')]);
  // Chromium looks for the new worker about a minute after it is asked to.
  await page.evaluate(() => navigator.serviceWorker.getRegistration().then((registration) => { registration.update(); }));
  await page.waitForFunction(async (old) => {
    const names = await window.caches.keys();
    return names.length === 1 && names[0] !== old;
  }, { timeout: 150_000, polling: 200 }, before);

  await site.stop();
  await page.setOfflineMode(true);
  const since = console.lines.length;
  await page.goto(`${site.address}/`);
  await console.next(FIRST_FRAME, 30, since);
  assert.match(await page.content(), /the next build/, 'the page comes from the new build\'s cache');
  assert.deepEqual(Object.values(await keptCaches(page)), [KEPT_FILES]);
});

// After a first visit the game starts and plays a built-in song with no network at all.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { FIRST_FRAME, launchBrowser, nextRun, openPhone, shownMessage, tap } from './support/browser.mjs';
import { serveSite } from './support/site.mjs';

test('with the network off after the first visit the page still starts and plays a built-in song', { timeout: 120_000 }, async (t) => {
  const site = await serveSite();
  t.after(() => site.stop());
  const browser = await launchBrowser();
  t.after(() => browser.close());
  const { page, console } = await openPhone(browser);

  await page.goto(`${site.address}/`);
  await console.next(FIRST_FRAME, 30);
  // The worker is active once it has kept every file of the game; then it answers this page too.
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null, { timeout: 10_000 });
  const kept = await page.evaluate(async () => {
    const names = await caches.keys();
    return { names, files: (await (await caches.open(names[0])).keys()).map((request) => new URL(request.url).pathname) };
  });
  assert.equal(kept.names.length, 1);
  assert.match(kept.names[0], /^quartet-[0-9a-f]{16}$/);
  assert.deepEqual(kept.files.sort(), ['/', '/index.html', '/manifest.webmanifest', '/offline.js', '/quartet-192.png', '/quartet-512.png',
                                       '/quartet.data', '/quartet.js', '/quartet.wasm'].sort());

  await site.stop();
  await page.setOfflineMode(true);
  const since = console.lines.length;
  await page.goto(`${site.address}/?autoplay=3`);
  await console.next(FIRST_FRAME, 30, since);
  assert.equal(await shownMessage(page), null);
  await tap(page, 'row-play', 1);
  await tap(page, 'start-tile');
  const run = await nextRun(console, 60, since);
  assert.equal(run.tapCount, 3, JSON.stringify(run));
  assert.ok(run.recievedTile >= 3);
});

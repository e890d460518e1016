// After a first visit the game starts and plays a built-in song with no network at all.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { FIRST_FRAME, launchBrowser, nextRun, openPhone, shownMessage, tap } from './support/browser.mjs';
import { KEPT_FILES, keptCaches, visitAndKeep } from './support/offline.mjs';
import { serveSite } from './support/site.mjs';


test('with the network off after the first visit the page still starts and plays a built-in song', { timeout: 120_000 }, async (t) => {
  const site = await serveSite();
  t.after(() => site.stop());
  const browser = await launchBrowser();
  t.after(() => browser.close());
  const { page, console } = await openPhone(browser);

  await visitAndKeep(page, console, site.address);
  const kept = await keptCaches(page);
  assert.deepEqual(Object.values(kept), [KEPT_FILES]);
  assert.match(Object.keys(kept)[0], /^quartet-[0-9a-f]{16}$/);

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
  // The song's own music, kept by the worker, played: none missing, none refused, no stand-in clip.
  assert.deepEqual(console.lines.slice(since).filter((line) => /^quartet: (warning|error)/.test(line)), []);
});

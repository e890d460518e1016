// A run in the browser from the first touch to its report, and the gems it earned kept over a reload.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { FIRST_FRAME, launchBrowser, nextRun, openPhone, screenshot, tap, waitForElement } from './support/browser.mjs';
import { serveSite } from './support/site.mjs';

// The longest built-in song unlocked at the first start lasts about 45 s.
const LONGEST_RUN_SECONDS = 120;

test('a tap on a row and on the start tile starts a run that plays to its end, is reported, and a reload keeps its gems',
  { timeout: 240_000 }, async (t) => {
    const site = await serveSite();
    t.after(() => site.stop());
    const browser = await launchBrowser();
    t.after(() => browser.close());
    const { page, console } = await openPhone(browser);

    await page.goto(`${site.address}/?autoplay`);
    await console.next(FIRST_FRAME, 30);
    await tap(page, 'row-play', 0);
    await tap(page, 'start-tile');
    await new Promise((resolve) => setTimeout(resolve, 4000));
    await screenshot(page, 'run.png');
    const played = await nextRun(console, LONGEST_RUN_SECONDS);
    assert.equal(played.completed, true, JSON.stringify(played));
    assert.equal(played.failed, false);
    assert.ok(played.maxTile > 0);
    assert.equal(played.recievedTile, played.maxTile, 'every tile was received');
    assert.ok(played.gems > 150, `a completed song pays its gems: ${played.gems}`);
    assert.deepEqual(console.lines.filter((line) => /^quartet: (warning|error)/.test(line)), [],
      'the song\'s music was fetched and played: none refused or missing, no stand-in clip');
    await waitForElement(page, 'result-replay', 0, 30);
    await screenshot(page, 'result.png');

    // Two tiles, then a miss: the revive is declined, so the run costs and pays nothing.
    const since = console.lines.length;
    await page.goto(`${site.address}/?autoplay=2`);
    await console.next(FIRST_FRAME, 30, since);
    await tap(page, 'row-play', 0);
    await tap(page, 'start-tile');
    const after = await nextRun(console, 60, since);
    assert.equal(after.failed, true, JSON.stringify(after));
    assert.equal(after.tapCount, 2);
    assert.equal(after.gems, played.gems, 'the reloaded game had kept the gems the first run earned');
  });

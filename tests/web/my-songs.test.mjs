// A song of the player's own in the browser: the My songs tab's button opens the browser's file
// picker, the chosen file's bytes reach the game, which charts and lists it; a reload keeps it, and
// its row plays it to its end.
import assert from 'node:assert/strict';
import path from 'node:path';
import { test } from 'node:test';

import { FIRST_FRAME, launchBrowser, nextRun, openPhone, screenshot, tap } from './support/browser.mjs';
import { serveSite } from './support/site.mjs';

// A demo song's music, about 30 s, with its title in its comments.
const MUSIC = path.join(process.env.QUARTET_DEMO_SONGS, '1002', 'music.ogg');
// Time for the copy to IndexedDB that follows the store's write to end.
const COPY_SECONDS = 3;

test('a file chosen with Add your own song is charted, listed, kept over a reload and played to its end', { timeout: 240_000 },
  async (t) => {
    const site = await serveSite();
    t.after(() => site.stop());
    const browser = await launchBrowser();
    t.after(() => browser.close());
    const { page, console } = await openPhone(browser);

    await page.goto(`${site.address}/?verbose&autoplay`);
    await console.next(FIRST_FRAME, 30);
    await tap(page, 'my-songs-tab');
    const [chooser] = await Promise.all([page.waitForFileChooser({ timeout: 10_000 }), tap(page, 'add-song')]);
    assert.equal(chooser.isMultiple(), false, 'one file at a time');
    await chooser.accept([MUSIC]);
    await console.next(/Added "Ode to Joy" from "music\.ogg"/, 60);
    await screenshot(page, 'my-songs.png');
    await new Promise((resolve) => setTimeout(resolve, COPY_SECONDS * 1000));

    const since = console.lines.length;
    await page.reload();
    await console.next(FIRST_FRAME, 30, since);
    await tap(page, 'my-songs-tab');
    await tap(page, 'my-song-play', 0, 20);
    await tap(page, 'start-tile');
    const played = await nextRun(console, 120, since);
    assert.equal(played.completed, true, JSON.stringify(played));
    assert.equal(played.recievedTile, played.maxTile, 'every tile was received');
  });

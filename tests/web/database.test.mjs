// A page on another origin reads the song database that quartet-songdb serves: the catalogue with
// its entity tag, a conditional read of it, and the media; a page of an origin not allowed cannot.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { test } from 'node:test';

import { launchBrowser, openPhone } from './support/browser.mjs';
import { setting } from './support/settings.mjs';
import { serveDatabase, serveSite } from './support/site.mjs';

const SECRET = 'b7Hq2Lm9Xc4Vt8Rw';

// The demo songs built into a database folder, removed when the test ends.
function demoDatabase(t) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'quartet-database-'));
  t.after(() => fs.rmSync(folder, { recursive: true, force: true }));
  execFileSync(setting('QUARTET_SONGDB'), ['build', setting('QUARTET_DEMO_SONGS'), '--out', path.join(folder, 'db'),
                                           '--base-url', 'http://127.0.0.1'], { stdio: 'pipe' });
  return path.join(folder, 'db');
}

// What the page's own fetches of the database come to.
function readFromThePage(page, database) {
  return page.evaluate(async (base, secret) => {
    const catalogue = await fetch(`${base}/.json?auth=${secret}`);
    const tag = catalogue.headers.get('ETag');
    const document = await catalogue.json();
    const again = await fetch(`${base}/.json?auth=${secret}`, { headers: { 'If-None-Match': tag }, cache: 'no-store' });
    const icon = await fetch(`${base}/media/1001/icon.png`);
    const refused = await fetch(`${base}/.json?auth=wrong`);
    return {
      status: catalogue.status, tag, songs: document.EngGameData.length, again: again.status,
      icon: [icon.status, icon.headers.get('Content-Type'), (await icon.arrayBuffer()).byteLength > 0],
      refused: refused.status,
    };
  }, database.address, SECRET);
}

test('a page on another origin reads the catalogue, its entity tag, a conditional read and the media', { timeout: 60_000 }, async (t) => {
  const database = await serveDatabase(demoDatabase(t), SECRET);
  t.after(() => database.stop());
  const site = await serveSite();
  t.after(() => site.stop());
  const browser = await launchBrowser();
  t.after(() => browser.close());
  const { page } = await openPhone(browser);
  // A document of the site's origin: its own fetches are what is tried, the game need not run.
  await page.goto(`${site.address}/offline.js`);

  const read = await readFromThePage(page, database);
  assert.equal(read.status, 200);
  assert.match(read.tag, /^"[0-9a-f]{16}"$/, 'the entity tag is exposed to the page');
  assert.equal(read.songs, 6);
  assert.equal(read.again, 304, 'a conditional read passes the preflight and comes back not modified');
  assert.deepEqual(read.icon, [200, 'image/png', true]);
  assert.equal(read.refused, 401, 'a refusal reaches the page as what it is, not as a network failure');
});

test('a page of an origin the database does not allow cannot read it', { timeout: 60_000 }, async (t) => {
  const database = await serveDatabase(demoDatabase(t), SECRET, ['--allow-origin', 'https://quartet.example']);
  t.after(() => database.stop());
  const site = await serveSite();
  t.after(() => site.stop());
  const browser = await launchBrowser();
  t.after(() => browser.close());
  const { page } = await openPhone(browser);
  await page.goto(`${site.address}/offline.js`);

  const failure = await readFromThePage(page, database).then((read) => JSON.stringify(read), (error) => error.message);
  assert.match(failure, /Failed to fetch/);
});

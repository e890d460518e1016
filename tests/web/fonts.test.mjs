// Noto Sans CJK is left out of the page's download: a text with Korean (or Japanese, Chinese)
// characters fetches it when first drawn, is drawn again with it once it is there, and the service
// worker keeps it from then on.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { FIRST_FRAME, launchBrowser, openPhone, screenshot, tap, waitForElement } from './support/browser.mjs';
import { keptCaches, visitAndKeep } from './support/offline.mjs';
import { serveSite } from './support/site.mjs';

const FONT = '/NotoSansCJK-Regular.ttc';
const KOREAN = '한글';

// Types the characters into the focused field as a keyboard's characters.
async function typeCharacters(page, text) {
  const client = await page.createCDPSession();
  for (const character of text) await client.send('Input.dispatchKeyEvent', { type: 'char', text: character });
}

// How many light pixels the left half of the search field shows (its text; the field itself is dark).
async function inkInSearchField(page) {
  const [x, y] = await waitForElement(page, 'search-field');
  const picture = await page.screenshot({ clip: { x: x - 110, y: y - 14, width: 110, height: 28 }, encoding: 'base64' });
  return page.evaluate(async (png) => {
    const image = new Image();
    image.src = `data:image/png;base64,${png}`;
    await image.decode();
    const canvas = new OffscreenCanvas(image.width, image.height);
    const context = canvas.getContext('2d');
    context.drawImage(image, 0, 0);
    const pixels = context.getImageData(0, 0, image.width, image.height).data;
    let light = 0;
    for (let i = 0; i < pixels.length; i += 4) if (pixels[i] + pixels[i + 1] + pixels[i + 2] > 450) light += 1;
    return light;
  }, picture);
}

test('a Korean text fetches the fallback font when first drawn and is drawn again with it once it is there', { timeout: 90_000 },
  async (t) => {
    const site = await serveSite();
    t.after(() => site.stop());
    const browser = await launchBrowser();
    t.after(() => browser.close());
    const { page, console } = await openPhone(browser);
    await page.setBypassServiceWorker(true);
    await page.setRequestInterception(true);
    let release;
    const held = new Promise((resolve) => { release = resolve; });
    const asked = [];
    page.on('request', (request) => {
      if (new URL(request.url()).pathname !== FONT) return request.continue();
      asked.push(request.url());
      return held.then(() => request.continue());
    });

    await page.goto(`${site.address}/`);
    await console.next(FIRST_FRAME, 30);
    await tap(page, 'search-field');
    await typeCharacters(page, KOREAN);
    const deadline = Date.now() + 10_000;
    while (asked.length === 0 && Date.now() < deadline) await new Promise((resolve) => setTimeout(resolve, 50));
    assert.equal(asked.length, 1, 'the font is asked for once the Korean text is drawn, and only then');
    await new Promise((resolve) => setTimeout(resolve, 500));
    const without = await inkInSearchField(page);

    release();
    let withFont = without;
    for (const end = Date.now() + 20_000; withFont < 2 * without + 50 && Date.now() < end;) {
      await new Promise((resolve) => setTimeout(resolve, 200));
      withFont = await inkInSearchField(page);
    }
    await screenshot(page, 'korean-search.png');
    assert.ok(withFont >= 2 * without + 50, `the text is drawn again with its Korean characters (${without} light pixels, then ${withFont})`);
    assert.equal(asked.length, 1);
    assert.deepEqual(console.lines.filter((line) => /^quartet: (warning|error)/.test(line)), []);
  });

test('the home list fetches no fallback font, and one fetched is kept for playing offline', { timeout: 90_000 }, async (t) => {
  const site = await serveSite();
  t.after(() => site.stop());
  const browser = await launchBrowser();
  t.after(() => browser.close());
  const { page, console } = await openPhone(browser);
  const fetched = [];
  page.on('requestfinished', (request) => fetched.push(new URL(request.url()).pathname));

  await visitAndKeep(page, console, site.address);
  assert.equal(fetched.includes(FONT), false, 'the first visit downloads no fallback font');
  assert.equal(Object.values(await keptCaches(page))[0].includes(FONT), false, 'nor does the worker keep it before it is needed');

  await tap(page, 'search-field');
  await typeCharacters(page, KOREAN);
  await page.waitForFunction(async (font) => {
    for (const name of await window.caches.keys())
      if (await (await window.caches.open(name)).match(font)) return true;
    return false;
  }, { timeout: 30_000, polling: 200 }, FONT);
});

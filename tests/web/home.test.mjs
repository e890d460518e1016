// The page on a phone: it loads, the game draws its home list, and the page can be installed.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { FIRST_FRAME, PHONE, launchBrowser, openPhone, screenshot, shownMessage, waitForElement } from './support/browser.mjs';
import { serveSite } from './support/site.mjs';

test('the page loads on a phone held upright and the game draws its home list', { timeout: 60_000 }, async (t) => {
  const site = await serveSite();
  t.after(() => site.stop());
  const browser = await launchBrowser();
  t.after(() => browser.close());
  const { page, console } = await openPhone(browser);

  await page.goto(`${site.address}/`);
  await console.next(FIRST_FRAME, 30);
  await waitForElement(page, 'row-play', 0, 10);
  assert.equal(await shownMessage(page), null, 'the loading message has gone');
  const canvas = await page.evaluate(() => {
    const c = document.getElementById('canvas');
    return { width: c.width, height: c.height, hidden: c.hidden };
  });
  assert.deepEqual(canvas, { width: PHONE.width * PHONE.deviceScaleFactor, height: PHONE.height * PHONE.deviceScaleFactor, hidden: false },
    'the canvas fills the page at the device\'s pixel ratio');
  await screenshot(page, 'home-list.png');
  assert.deepEqual(console.lines.filter((line) => /^quartet: (warning|error)/.test(line) && !/font/.test(line)), [],
    'no warning or error but the missing CJK font');
  assert.deepEqual(console.lines.filter((line) => /install fonts-noto-cjk/.test(line)), [],
    'the browser log asks for no Debian package: a player has none to install');
  const colours = await page.evaluate(() => {
    const theme = document.createElement('div');
    theme.style.color = document.querySelector('meta[name=theme-color]').content;
    document.body.append(theme);
    const menu = getComputedStyle(theme).color;
    theme.remove();
    return { page: getComputedStyle(document.body).backgroundColor, menu };
  });
  assert.equal(colours.page, colours.menu, 'the bars beside the board take the menu\'s colour');
});

test('the page can be installed: its manifest names the game upright and standalone, with icons of 192 and 512 pixels',
  { timeout: 60_000 }, async (t) => {
    const site = await serveSite();
    t.after(() => site.stop());
    const browser = await launchBrowser();
    t.after(() => browser.close());
    const { page, console } = await openPhone(browser);
    await page.goto(`${site.address}/`);
    await console.next(FIRST_FRAME, 30);

    const client = await page.createCDPSession();
    const { errors, data } = await client.send('Page.getAppManifest');
    assert.deepEqual(errors, []);
    const manifest = JSON.parse(data);
    assert.equal(manifest.display, 'standalone');
    assert.equal(manifest.orientation, 'portrait');
    assert.equal(manifest.theme_color, await page.evaluate(() => document.querySelector('meta[name=theme-color]').content),
      'the page and the installed app take the same colour');
    const sizes = await page.evaluate(async (icons) => Promise.all(icons.map((icon) => new Promise((resolve) => {
      const image = new Image();
      image.onload = () => resolve(`${image.naturalWidth}x${image.naturalHeight}`);
      image.onerror = () => resolve(`${icon.src} does not load`);
      image.src = icon.src;
    }))), manifest.icons);
    assert.deepEqual(sizes, manifest.icons.map((icon) => icon.sizes));
    assert.deepEqual(sizes, ['192x192', '512x512']);
    const { installabilityErrors } = await client.send('Page.getInstallabilityErrors');
    assert.deepEqual(installabilityErrors, [], 'Chromium finds nothing that keeps the page from being installed');
  });

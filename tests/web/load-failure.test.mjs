// A page whose game cannot load says so on the page instead of leaving a blank canvas.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { test } from 'node:test';

import { launchBrowser, openPhone, shownMessage } from './support/browser.mjs';
import { setting } from './support/settings.mjs';
import { serveSite } from './support/site.mjs';

// A copy of the built site without one file (nor its gzipped twin), removed when the test ends.
function siteWithout(missing, t) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'quartet-site-'));
  t.after(() => fs.rmSync(folder, { recursive: true, force: true }));
  const built = setting('QUARTET_WEB_SITE');
  for (const file of fs.readdirSync(built))
    if (file !== missing && file !== `${missing}.gz`) fs.copyFileSync(path.join(built, file), path.join(folder, file));
  return folder;
}

for (const missing of ['quartet.wasm', 'quartet.data', 'quartet.js']) {
  test(`without ${missing} the page says that quartet cannot start`, { timeout: 60_000 }, async (t) => {
    const site = await serveSite(siteWithout(missing, t));
    t.after(() => site.stop());
    const browser = await launchBrowser();
    t.after(() => browser.close());
    const { page, console } = await openPhone(browser);

    await page.goto(`${site.address}/`);
    const problem = await page.waitForFunction(() => document.getElementById('message').classList.contains('problem'), { timeout: 30_000 })
      .then(() => true, () => false);
    const message = await shownMessage(page);
    assert.ok(problem, `no problem is shown (the page says ${JSON.stringify(message)}); the console said:\n${console.lines.join('\n')}`);
    assert.match(message, /^quartet cannot start: .+\. Reload the page to try again\.$/);
    assert.equal(console.lines.some((line) => line.startsWith('quartet: first frame')), false, 'the game never drew');
  });
}

// A page whose game cannot load says so on the page instead of leaving a blank canvas.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { launchBrowser, openPhone, shownMessage } from './support/browser.mjs';
import { copyOfSite, serveSite } from './support/site.mjs';

for (const missing of ['quartet.wasm', 'quartet.data', 'quartet.js']) {
  test(`without ${missing} the page says that quartet cannot start`, { timeout: 60_000 }, async (t) => {
    const site = await serveSite(copyOfSite(t, missing));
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

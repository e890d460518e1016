// Debian's chromium, headless, as a phone held upright: 390 × 844 CSS pixels at three device pixels
// each, touch, a fresh profile for every browser. Pages record the console, where the game writes
// its first frame and its finished runs, and the tests touch the game where a person would.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

import puppeteer, { PredefinedNetworkConditions } from 'puppeteer-core';

import { setting } from './settings.mjs';

// Chromium's own network conditions ("Fast 4G" and the like), for measurements over a slower link.
export const NETWORKS = PredefinedNetworkConditions;

export const PHONE = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true, isLandscape: false };

// The browser on the PATH, or the one $CHROMIUM names.
function chromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const folder of (process.env.PATH || '').split(path.delimiter)) {
    for (const name of ['chromium', 'chromium-browser']) {
      const file = path.join(folder, name);
      if (fs.existsSync(file)) return file;
    }
  }
  throw new Error('no chromium on the PATH and $CHROMIUM is not set (./quartet test installs Debian\'s chromium)');
}

const FLAGS = [
  '--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
  '--disable-component-update', '--disable-sync',
  // Without a GPU the game's WebGL runs on SwiftShader, which Chromium no longer picks by itself.
  '--enable-unsafe-swiftshader',
];

// A browser with a profile of its own; close() also removes the profile.
export async function launchBrowser() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'quartet-chromium-'));
  // Chromium's sandbox cannot start as root; anyone else keeps it.
  const asRoot = typeof process.getuid === 'function' && process.getuid() === 0;
  const browser = await puppeteer.launch({
    executablePath: chromium(),
    headless: true,
    args: [...FLAGS, `--user-data-dir=${profile}`, ...(asRoot ? ['--no-sandbox'] : [])],
  });
  const close = browser.close.bind(browser);
  browser.close = async () => {
    await close();
    fs.rmSync(profile, { recursive: true, force: true });
  };
  return browser;
}

// Every console line of a page, with a way to wait for the next one that matches.
export class ConsoleLog {
  constructor(page) {
    this.lines = [];
    this.waiting = [];
    page.on('console', (message) => this.add(message.text()));
    page.on('pageerror', (error) => this.add(`page error: ${error.message}`));
  }

  add(text) {
    this.lines.push(text);
    this.waiting = this.waiting.filter((wait) => !(wait.pattern.test(text) && (wait.resolve(text), true)));
  }

  // The next line matching the pattern from now on (or from line `since`), within the seconds.
  next(pattern, seconds, since = this.lines.length) {
    const seen = this.lines.slice(since).find((line) => pattern.test(line));
    if (seen) return Promise.resolve(seen);
    return new Promise((resolve, reject) => {
      const timer = setTimeout(() => reject(new Error(`no console line matched ${pattern} within ${seconds} s; the console said:\n` +
                                                      this.lines.join('\n'))), seconds * 1000);
      this.waiting.push({ pattern, resolve: (text) => { clearTimeout(timer); resolve(text); } });
    });
  }
}

// What the page writes once the game has drawn its first frame.
export const FIRST_FRAME = /^quartet: first frame/;
// What the game writes when a run has finished, before the run's report as JSON.
const RUN_LINE = 'quartet: run ';

// The report of the next run to finish (from line `since` on), within the seconds.
export async function nextRun(consoleLog, seconds, since) {
  return JSON.parse((await consoleLog.next(new RegExp(`^${RUN_LINE}`), seconds, since)).slice(RUN_LINE.length));
}

// A picture of the page, left with the tests' other pictures.
export function screenshot(page, name) {
  const folder = setting('QUARTET_WEB_ARTIFACTS');
  fs.mkdirSync(folder, { recursive: true });
  return page.screenshot({ path: path.join(folder, name) });
}

// A new page in the browser, as a phone, recording its console.
export async function openPhone(browser) {
  const page = await browser.newPage();
  await page.setViewport(PHONE);
  return { page, console: new ConsoleLog(page) };
}

// Where the game's element is once it shows, in CSS pixels (see Module.quartetPoint). When it
// never shows, what the page showed instead is left as a picture named after the element.
export async function waitForElement(page, element, index = 0, seconds = 10) {
  try {
    const handle = await page.waitForFunction(
      (name, at) => typeof Module === 'object' && Module.quartetPoint && Module._quartet_point_x && Module.quartetPoint(name, at),
      { timeout: seconds * 1000, polling: 50 }, element, index);
    return await handle.jsonValue();
  } catch (error) {
    await screenshot(page, `never-shown-${element}-${index}.png`).catch(() => {});
    throw new Error(`the game never showed ${element} ${index} within ${seconds} s (${error.message})`);
  }
}

// Waits for the game's element to show, then taps it with one finger (touch start and end).
export async function tap(page, element, index = 0, seconds = 10) {
  const [x, y] = await waitForElement(page, element, index, seconds);
  await page.touchscreen.tap(x, y);
}

// The page's message, when it shows one (loading, or why the game cannot start).
export function shownMessage(page) {
  return page.evaluate(() => {
    const message = document.getElementById('message');
    return message && !message.hidden ? message.textContent : null;
  });
}

// Measures the browser build in Debian's headless chromium, as a phone held upright (see bench/web):
//   first frame   ms from navigation to the game's first frame (the home list), as the page says it,
//                 over loopback and over Chromium's "Fast 4G" (each visit a first one: a new profile)
//   first visit   bytes over the wire until the first frame, and how the service worker then keeps
//                 the game (answers of 200 downloaded again, 304 only checked)
//   frame work    ms of the main thread in each animation frame that drew while the autoplay player
//                 plays the board: median, 95th percentile and the longest, over twenty seconds of play
//   touches       touches on the board's lanes meanwhile: in how many the game's next frame was the first
//                 animation frame after the touch (the frame takes the touch in and judges it), and
//                 the ms from the touch to that frame
//   sound         the latency the backend reports for its sound device, and the browser's own
import { FIRST_FRAME, NETWORKS, PHONE, launchBrowser, openPhone, tap } from '../tests/web/support/browser.mjs';
import { serveSite } from '../tests/web/support/site.mjs';

const LOOPBACK_VISITS = 5;
const FAST_4G_VISITS = 3;
const BOARD_SECONDS = 20;
const SLOW_FRAME_MS = 2;  // the frame work a phone's frame can spare
const BOARD_TOUCHES = 20;
const SOUND_DEVICE = /^quartet: the sound device plays .*: ([\d.]+) ms from mixing to hearing/;

function quantile(values, q) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
}

function summary(values, unit, digits = 0) {
  const f = (v) => v.toFixed(digits);
  return `median ${f(quantile(values, 0.5))} ${unit} (min ${f(Math.min(...values))}, max ${f(Math.max(...values))}, n=${values.length})`;
}

// One first visit in a new browser: the first frame's time and the bytes received before it.
async function firstVisit(site, network) {
  const browser = await launchBrowser();
  try {
    const { page, console } = await openPhone(browser);
    if (network) await page.emulateNetworkConditions(network);
    const client = await page.createCDPSession();
    await client.send('Network.enable');
    let bytes = 0;
    client.on('Network.loadingFinished', (event) => { bytes += event.encodedDataLength; });
    await page.goto(`${site.address}/`, { waitUntil: 'domcontentloaded', timeout: 120_000 });
    const line = await console.next(FIRST_FRAME, 120);
    const firstFrame = Number(/(\d+) ms/.exec(line)[1]);
    const beforeFirstFrame = bytes;
    await page.evaluate(() => navigator.serviceWorker.ready);
    return { firstFrame, bytes: beforeFirstFrame };
  } finally {
    await browser.close();
  }
}

// How the service worker's own requests were answered, from the site's access log after a first visit.
function keptAnswers(log) {
  const counts = {};
  for (const [, status] of log.matchAll(/ GET \S+ (\d{3})/g)) counts[status] = (counts[status] || 0) + 1;
  return counts;
}

// The main thread's time in each animation frame in which the game drew (called WebGL to draw) while
// the board plays, measured around the page's own requestAnimationFrame callbacks; the callbacks
// in which the frame gate ran no frame are counted apart.
async function boardFrameWork(site) {
  const browser = await launchBrowser();
  try {
    const { page, console } = await openPhone(browser);
    await page.evaluateOnNewDocument(() => {
      let drew = false;
      for (const context of [WebGLRenderingContext, WebGL2RenderingContext]) {
        for (const name of ['clear', 'drawArrays', 'drawElements']) {
          const draw = context.prototype[name];
          context.prototype[name] = function (...args) {
            drew = true;
            return draw.apply(this, args);
          };
        }
      }
      const request = window.requestAnimationFrame.bind(window);
      // Touches since the last animation frame, and for each touch whether the first animation frame
      // after it ran a frame of the game, and how long after the touch it began.
      const waiting = [];
      window.quartetFrames = { work: [], idle: 0, touches: [] };
      window.addEventListener('touchstart', () => waiting.push(performance.now()), true);
      window.requestAnimationFrame = (callback) => request((time) => {
        drew = false;
        const start = performance.now();
        callback(time);
        if (drew) window.quartetFrames.work.push(performance.now() - start);
        else window.quartetFrames.idle += 1;
        for (const touched of waiting.splice(0)) window.quartetFrames.touches.push({ sameFrame: drew, ms: start - touched });
      });
    });
    await page.goto(`${site.address}/?autoplay&verbose`);
    await console.next(FIRST_FRAME, 60);
    await tap(page, 'row-play', 0);
    await tap(page, 'start-tile');
    const before = await page.evaluate(() => ({ drawn: window.quartetFrames.work.length, idle: window.quartetFrames.idle,
                                                touches: window.quartetFrames.touches.length }));
    // Touches on the lanes between the autoplay player's, low on the board, spread over the play.
    const lanes = [0.2, 0.4, 0.6, 0.8];
    for (let i = 0; i < BOARD_TOUCHES; ++i) {
      await new Promise((resolve) => setTimeout(resolve, (BOARD_SECONDS * 1000) / BOARD_TOUCHES));
      await page.touchscreen.tap(PHONE.width * lanes[i % lanes.length], PHONE.height * 0.7);
    }
    const frames = await page.evaluate((from) => ({ work: window.quartetFrames.work.slice(from.drawn), idle: window.quartetFrames.idle - from.idle,
                                                    touches: window.quartetFrames.touches.slice(from.touches) }),
                                       before);
    const device = console.lines.map((line) => SOUND_DEVICE.exec(line)).find(Boolean);
    const browserLatency = await page.evaluate(() => {
      const context = Module.SDL2 && Module.SDL2.audioContext;
      return context ? { base: context.baseLatency * 1000, output: (context.outputLatency || 0) * 1000 } : null;
    });
    return { ...frames, ended: console.lines.some((line) => line.startsWith('quartet: run ')),
             soundMs: device ? Number(device[1]) : null, browserLatency };
  } finally {
    await browser.close();
  }
}

const site = await serveSite();
try {
  const loopback = [];
  for (let i = 0; i < LOOPBACK_VISITS; ++i) loopback.push(await firstVisit(site));
  const siteLog = site.log();
  const fast4g = [];
  for (let i = 0; i < FAST_4G_VISITS; ++i) fast4g.push(await firstVisit(site, NETWORKS['Fast 4G']));
  const board = await boardFrameWork(site);

  console.log('first frame of the home list after navigation');
  console.log(`  loopback   ${summary(loopback.map((v) => v.firstFrame), 'ms')}`);
  console.log(`  Fast 4G    ${summary(fast4g.map((v) => v.firstFrame), 'ms')}`);
  console.log('first visit');
  console.log(`  bytes before the first frame  ${summary(loopback.map((v) => v.bytes / 1e6), 'MB', 2)}`);
  console.log(`  answers of ${LOOPBACK_VISITS} visits, the service worker's keeping included: ${JSON.stringify(keptAnswers(siteLog))}`);
  console.log(`frame work on the board (${board.work.length} frames drawn and ${board.idle} animation frames without one in ` +
              `${BOARD_SECONDS} s of play${board.ended ? ', the run ended early' : ''})`);
  const over = board.work.filter((ms) => ms > SLOW_FRAME_MS).length;
  console.log(`  median ${quantile(board.work, 0.5).toFixed(2)} ms, 95th percentile ${quantile(board.work, 0.95).toFixed(2)} ms, ` +
              `longest ${Math.max(...board.work).toFixed(2)} ms; ${over} frames (${(100 * over / board.work.length).toFixed(1)} %) ` +
              `over ${SLOW_FRAME_MS} ms`);
  const taken = board.touches.filter((touch) => touch.sameFrame).length;
  console.log(`touches on the board: ${taken} of ${board.touches.length} taken by the game's frame in the first animation frame after them; ` +
              `${summary(board.touches.map((touch) => touch.ms), 'ms from the touch to that frame', 1)}`);
  console.log(`sound: the backend reports ${board.soundMs === null ? 'no sound device' : `${board.soundMs.toFixed(1)} ms`} from mixing to hearing; ` +
              `the browser ${board.browserLatency ? `${board.browserLatency.base.toFixed(1)} ms base, ${board.browserLatency.output.toFixed(1)} ms output latency`
                                                : 'has no audio context'}`);
} finally {
  await site.stop();
}

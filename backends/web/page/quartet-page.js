// The page's side of quartet in the browser, run before the generated loader starts the program:
// where the game draws, where its log goes, what the page says while it loads and when it cannot
// start, the lasting storage of the data folder, and the page's own events the game hears.
//   - The data folder (/quartet/data) lives in IndexedDB: it is read in before the program starts
//     and copied back after every change the settings store writes and when the page is hidden.
//   - The browser lets a page make sound only after a touch, click or key (touchend, not
//     touchstart, counts as one): the first of them resumes the sound.
//   - The browser's back (the phone's back key) is the game's back key while the game runs; a back
//     the game hands on (nothing was left to close) goes back in the history, to the page before
//     the game where there is one; when the game ends, it leaves the page.
//   - A phone's page has no keyboard until a key of one is pressed; a computer's has one.
(function () {
  'use strict';

  var DATA_FOLDER = '/quartet/data';
  var message = document.getElementById('message');
  var canvas = document.getElementById('canvas');
  var failed = false;
  var running = false;  // the first frame is on the canvas

  // A message on the page instead of the game: loading, or why quartet cannot go on.
  function say(text, isProblem) {
    if (failed) return;
    failed = !!isProblem;
    message.textContent = text;
    message.hidden = false;
    message.classList.toggle('problem', !!isProblem);
  }
  function fail(text) {
    say((running ? 'quartet stopped: ' : 'quartet cannot start: ') + text + '. Reload the page to try again.', true);
    canvas.hidden = true;
  }

  if (typeof WebAssembly !== 'object') {
    fail('this browser does not run WebAssembly');
    return;
  }

  Module.canvas = canvas;
  // The game's log: warnings and errors come on standard error, the rest only when asked for.
  Module.print = function (text) { console.log(text); };
  Module.printErr = function (text) { console.warn(text); };
  Module.setStatus = function (text) { if (text) say(text.replace(/\.\.\./, '…'), false); };
  // The program stops on a failure it cannot go on from (memory that cannot be had among them);
  // what the settings store had written is copied first.
  Module.onAbort = function (what) {
    storage.flush();
    fail(String(what));
  };
  // Until the first frame, any failure of the page's scripts is one of loading the game (a missing
  // file, a network gone); later the program's own failures come through onAbort.
  window.addEventListener('error', function (event) { if (!running) fail(event.message || 'a script failed'); });
  window.addEventListener('unhandledrejection', function (event) { if (!running) fail(String(event.reason)); });

  // ---- the data folder on IndexedDB ----

  var storage = {lasting: false, syncing: false, again: false};
  // Copies the folder to IndexedDB; a copy asked for while one runs follows it, so the last change always lands.
  storage.flush = function () {
    if (!storage.lasting) return;
    if (storage.syncing) {
      storage.again = true;
      return;
    }
    storage.syncing = true;
    FS.syncfs(false, function (error) {
      storage.syncing = false;
      if (error) console.warn('quartet: the saved game could not be copied to the browser\'s storage: ' + error);
      if (storage.again) {
        storage.again = false;
        storage.flush();
      }
    });
  };
  Module.quartetStorage = storage;

  Module.preRun = (Module.preRun || []).concat(function () {
    FS.mkdirTree(DATA_FOLDER);
    if (typeof indexedDB === 'undefined') {
      console.warn('quartet: this browser keeps no storage for the page; progress lasts until the page is closed');
      return;
    }
    FS.mount(IDBFS, {}, DATA_FOLDER);
    addRunDependency('quartet-data-folder');
    FS.syncfs(true, function (error) {
      if (error) console.warn('quartet: the browser\'s storage cannot be read (' + error + '); progress lasts until the page is closed');
      storage.lasting = !error;
      removeRunDependency('quartet-data-folder');
    });
    // Asks the browser not to clear the storage when space runs short (granted for an installed or often used page).
    if (navigator.storage && navigator.storage.persist) navigator.storage.persist().catch(function () {});
  });

  // ---- sound, back and leaving, while the game runs ----

  var page = {backArmed: false, ended: false};
  Module.quartetPage = page;

  function resumeSound() {
    var sdl = Module.SDL2;
    if (sdl && sdl.audioContext && sdl.audioContext.state === 'suspended') sdl.audioContext.resume();
  }
  // A history entry of our own, so the browser's back comes to the game; made at a touch, since
  // the browser skips entries a page makes before the player has touched it.
  function armBack() {
    if (page.backArmed || page.ended) return;
    page.backArmed = true;
    history.pushState({quartet: true}, '');
  }
  ['touchend', 'click', 'keydown'].forEach(function (type) {
    window.addEventListener(type, function () {
      resumeSound();
      armBack();
    }, true);
  });
  // A key of a real keyboard (a phone's on-screen one names none of its keys this way).
  var keyboardTold = false;
  window.addEventListener('keydown', function (event) {
    if (keyboardTold || event.isComposing || event.keyCode === 229 || !event.key || event.key === 'Unidentified') return;
    if (!Module._quartet_page_keyboard) return;
    keyboardTold = true;
    Module._quartet_page_keyboard();
  }, true);
  window.addEventListener('popstate', function () {
    if (page.ended || !page.backArmed) return;
    history.pushState({quartet: true}, '');
    if (Module._quartet_page_back) Module._quartet_page_back();
  });
  // The game had nothing to close: back past the game's own entry to the page before it, or, when
  // the game opened the history (a new tab, the installed app), onto the game's first entry, so the
  // next back leaves (the next touch makes the entry again).
  page.passBack = function () {
    if (!page.backArmed) return;
    page.backArmed = false;
    if (history.length > 2) history.go(-2);
    else history.back();
  };
  // Hidden (another tab, the phone's home screen) or closed: the game pauses now and the saved game is copied.
  page.watch = function () {
    document.addEventListener('visibilitychange', function () {
      if (document.visibilityState !== 'hidden') return;
      Module._quartet_page_hidden();
      storage.flush();
    });
    window.addEventListener('pagehide', storage.flush);
  };
  // The first frame is on the canvas: the loading message goes, and what may wait for it starts (offline.js).
  page.started = function () {
    running = true;
    message.hidden = true;
    console.log('quartet: first frame ' + Math.round(performance.now()) + ' ms after navigation');
    window.quartetStarted = true;
    window.dispatchEvent(new Event('quartet-started'));
  };
  // The game has ended (its exit): back to the page before this one, or a word on this one.
  page.end = function () {
    page.ended = true;
    storage.flush();
    canvas.hidden = true;
    say('quartet has ended. Reload the page to play again.', false);
    if (page.backArmed) history.go(-2);
  };
  // The screen stays on while the game asks for it, where the browser has a wake lock; the browser
  // lets it go whenever the page is hidden, so it is asked for again when the page comes back.
  var wake = {wanted: false, lock: null};
  function requestWake() {
    if (!wake.wanted || wake.lock || !navigator.wakeLock || document.visibilityState !== 'visible') return;
    navigator.wakeLock.request('screen').then(function (lock) {
      wake.lock = lock;
      lock.addEventListener('release', function () { wake.lock = null; });
    }).catch(function () {});
  }
  page.keepAwake = function (on) {
    wake.wanted = !!on;
    if (on) requestWake();
    else if (wake.lock) wake.lock.release();
  };
  document.addEventListener('visibilitychange', requestWake);
  page.fail = fail;
  // A font the download left out, fetched from the site (by its file's name) into the program's
  // files when a text first needs it; the program hears whether it came by the number it gave.
  page.fetchFont = function (number, path) {
    fetch(path.split('/').pop()).then(function (answer) {
      if (!answer.ok) throw new Error('the site answered ' + answer.status);
      return answer.arrayBuffer();
    }).then(function (bytes) {
      FS.mkdirTree(path.slice(0, path.lastIndexOf('/')));
      FS.writeFile(path, new Uint8Array(bytes));
      Module._quartet_font_arrived(number, 1);
    }).catch(function () {
      // The program says so in its log, once.
      Module._quartet_font_arrived(number, 0);
    });
  };
  // A phone's browser plays with touches and shows no lane keys; a computer's with a mouse and keys.
  page.isPhone = function () {
    return window.matchMedia('(pointer: coarse)').matches && !window.matchMedia('(pointer: fine)').matches;
  };
  // Only a phone's browser vibrates: a computer's may know navigator.vibrate but has nothing to buzz.
  page.canVibrate = function () {
    return page.isPhone() && typeof navigator.vibrate === 'function';
  };
})();

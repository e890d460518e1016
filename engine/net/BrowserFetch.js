// The browser's side of BrowserFetch (a JavaScript library of the browser build): each transfer is
// one fetch() with its own AbortController and timers, reported back through the functions
// BrowserFetch.cpp exports. Failure kinds: 0 no connection, 1 timed out, 2 stalled, 3 too large,
// 4 left http and https.
mergeInto(LibraryManager.library, {
  // The transfers under way, by the program's number for each (a plain object: library values are written out as source).
  $quartetFetches: {},

  quartet_fetch_start__deps: ['$quartetFetches'],
  quartet_fetch_start: function (handle, urlText, ifNoneMatchText, connectMs, stallMs, maxBytes, progress) {
    var url = UTF8ToString(urlText);
    var ifNoneMatch = UTF8ToString(ifNoneMatchText);
    var controller = new AbortController();
    var transfer = {controller: controller, timers: []};
    quartetFetches[handle] = transfer;

    // Ends the transfer once: false when it had ended (or been cancelled) already.
    function finish() {
      transfer.timers.forEach(clearTimeout);
      transfer.timers.forEach(clearInterval);
      if (!(handle in quartetFetches)) return false;
      delete quartetFetches[handle];
      return true;
    }
    function fail(kind, words) {
      if (!finish()) return;
      controller.abort();
      var text = allocateUTF8(words);
      _quartet_fetch_failed(handle, kind, text);
      _free(text);
    }

    // The browser does not say when a connection is made: until the headers come, the connect time-out applies.
    transfer.timers.push(setTimeout(function () { fail(1, 'no answer within ' + connectMs + ' ms'); }, connectMs));
    var headers = {};
    if (ifNoneMatch) headers['If-None-Match'] = ifNoneMatch;
    fetch(url, {signal: controller.signal, headers: headers, credentials: 'omit', redirect: 'follow'}).then(function (response) {
      if (!(handle in quartetFetches)) return;
      transfer.timers.forEach(clearTimeout);
      var landed = (response.url || url).toLowerCase();
      if (!landed.startsWith('http:') && !landed.startsWith('https:')) return fail(4, 'redirected to ' + response.url);
      var expected = Number(response.headers.get('Content-Length')) || 0;
      if (expected > maxBytes) return fail(3, expected + ' bytes announced');
      var last = performance.now();
      transfer.timers.push(setInterval(function () {
        if (performance.now() - last > stallMs) fail(2, 'nothing received for ' + stallMs / 1000 + ' s');
      }, 250));
      var chunks = [];
      var received = 0;
      var reader = response.body ? response.body.getReader() : null;

      // The body goes straight into the transfer's own buffer, which the program makes only when memory allows.
      function done() {
        var body = _quartet_fetch_body(handle, received);
        if (received && !body) return fail(3, 'not enough memory for ' + received + ' bytes');
        if (!finish()) return;
        var at = body;
        chunks.forEach(function (chunk) {
          HEAPU8.set(chunk, at);
          at += chunk.length;
        });
        var etag = allocateUTF8(response.headers.get('ETag') || '');
        var type = allocateUTF8(response.headers.get('Content-Type') || '');
        _quartet_fetch_done(handle, response.status, etag, type);
        _free(etag);
        _free(type);
      }
      function pump() {
        if (!reader) return done();
        reader.read().then(function (part) {
          if (!(handle in quartetFetches)) return;
          if (part.done) return done();
          received += part.value.length;
          if (received > maxBytes) return fail(3, 'more than ' + maxBytes + ' bytes');
          chunks.push(part.value);
          last = performance.now();
          if (progress) _quartet_fetch_progress(handle, received, expected);
          pump();
        }).catch(function (error) { fail(0, String(error)); });
      }
      pump();
    }).catch(function (error) {
      fail(0, String(error) + ' (the browser gives no reason: no network, a refused connection or certificate, ' +
              'or a server that does not let this page read it)');
    });
  },

  quartet_fetch_abort__deps: ['$quartetFetches'],
  quartet_fetch_abort: function (handle) {
    var transfer = quartetFetches[handle];
    if (!transfer) return;
    delete quartetFetches[handle];
    transfer.timers.forEach(clearTimeout);
    transfer.timers.forEach(clearInterval);
    transfer.controller.abort();
  },
});

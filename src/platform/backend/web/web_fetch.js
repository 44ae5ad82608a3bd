// HTTP GET through the browser's fetch. The answer comes back to the game by
// web_http_arrived(id, status, networkError, bytes, length, reason); the game runs the
// callbacks between frames.
mergeInto(LibraryManager.library, {
  $WebFetch: {
    active: {},  // id -> AbortController
    finish: function (id, status, failed, body, reason) {
      if (!(id in WebFetch.active)) return;
      delete WebFetch.active[id];
      var length = body ? body.length : 0;
      var bytes = _malloc(Math.max(1, length));
      if (length) HEAPU8.set(body, bytes);
      var why = reason || '';
      var size = lengthBytesUTF8(why) + 1;
      var text = _malloc(size);
      stringToUTF8(why, text, size);
      _web_http_arrived(id, status, failed, bytes, length, text);
      _free(bytes);
      _free(text);
    },
  },

  web_fetch_start__deps: ['$WebFetch', 'web_http_arrived', 'malloc', 'free'],
  web_fetch_start: function (id, urlPtr, totalMs, cap) {
    var url = UTF8ToString(urlPtr);
    var control = typeof AbortController === 'function' ? new AbortController() : null;
    WebFetch.active[id] = control;
    var timer = setTimeout(function () {
      if (control) control.abort();
      WebFetch.finish(id, 0, 1, null, 'timed out after ' + totalMs + ' ms');
    }, totalMs);
    fetch(url, {signal: control ? control.signal : undefined, credentials: 'omit',
                redirect: 'follow', cache: 'no-store'})
      .then(function (response) {
        var length = Number(response.headers.get('Content-Length') || 0);
        if (length > cap) {
          if (control) control.abort();
          throw new Error('answer larger than ' + cap + ' bytes');
        }
        return response.arrayBuffer().then(function (buffer) {
          if (buffer.byteLength > cap) throw new Error('answer larger than ' + cap + ' bytes');
          clearTimeout(timer);
          WebFetch.finish(id, response.status, 0, new Uint8Array(buffer), '');
        });
      })
      .catch(function (error) {
        clearTimeout(timer);
        WebFetch.finish(id, 0, 1, null, String(error && error.message || error));
      });
  },

  web_fetch_cancel__deps: ['$WebFetch'],
  web_fetch_cancel: function (id) {
    var control = WebFetch.active[id];
    delete WebFetch.active[id];
    if (control) control.abort();
  },

  web_fetch_online: function () { return navigator.onLine === false ? 0 : 1; },
});

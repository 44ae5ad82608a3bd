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
    var tooLarge = function () {
      return new Error('answer larger than ' + cap + ' bytes');
    };
    fetch(url, {signal: control ? control.signal : undefined, credentials: 'omit',
                redirect: 'follow', cache: 'no-store'})
      .then(function (response) {
        var declared = response.headers.get('Content-Length');
        if (declared !== null && Number(declared) > cap) throw tooLarge();
        // An error's body is not wanted: only its status.
        if (response.status >= 400 || !response.body) {
          if (response.body) response.body.cancel().catch(function () {});
          return {status: response.status, body: new Uint8Array(0)};
        }
        // Read as a stream and counted as it comes, whatever the server declared: an endless
        // or undeclared answer stops at the cap instead of filling the tab's memory.
        var reader = response.body.getReader(), parts = [], size = 0;
        var pump = function () {
          return reader.read().then(function (step) {
            if (!(id in WebFetch.active)) return reader.cancel().then(function () { return null; });
            if (step.done) return {status: response.status, body: null};
            size += step.value.byteLength;
            if (size > cap) {
              reader.cancel().catch(function () {});
              throw tooLarge();
            }
            parts.push(step.value);
            return pump();
          });
        };
        return pump().then(function (answer) {
          if (!answer) return null;
          var body = new Uint8Array(size), at = 0;
          for (var i = 0; i < parts.length; ++i) {
            body.set(parts[i], at);
            at += parts[i].byteLength;
          }
          answer.body = body;
          return answer;
        });
      })
      .then(function (answer) {
        clearTimeout(timer);
        if (answer) WebFetch.finish(id, answer.status, 0, answer.body, '');
      })
      .catch(function (error) {
        clearTimeout(timer);
        if (control) control.abort();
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

// The page around the game: the loading bar it takes down at the first frame (or replaces with
// the reason the game cannot start), and links, which open in a new tab.
mergeInto(LibraryManager.library, {
  web_page_ready: function (firstFrameMs) {
    Module['firstFrameMs'] = firstFrameMs;
    if (Module['onFirstFrame']) Module['onFirstFrame'](firstFrameMs);
  },

  // Says on the page, where the loading bar was, why the game cannot start.
  web_page_fail: function (messagePtr) {
    var status = document.getElementById('status');
    if (status) status.textContent = UTF8ToString(messagePtr);
    var bar = document.getElementById('bar');
    if (bar) bar.style.display = 'none';
    var box = document.getElementById('loading');
    if (box) box.style.display = '';
  },

  // The language the browser asks pages for ("pt-BR"); a string the caller frees.
  web_page_language__deps: ['malloc'],
  web_page_language: function () {
    var tag = String((typeof navigator !== 'undefined' && navigator.language) || '');
    var size = lengthBytesUTF8(tag) + 1;
    var out = _malloc(size);
    stringToUTF8(tag, out, size);
    return out;
  },

  // 1 when the tab opened; a popup blocker may refuse one the player did not ask for.
  web_page_open_url: function (urlPtr) {
    var url = UTF8ToString(urlPtr);
    var tab = window.open(url, '_blank');
    if (!tab) return 0;
    // The new page gets no hold on this one.
    tab.opener = null;
    return 1;
  },

  // A screen wake lock while the game asks for it; the browser drops it when the page is
  // hidden, so it is taken again when the page shows.
  web_page_keep_awake: function (on) {
    var keep = WebPageAwake;
    keep.wanted = !!on;
    if (!keep.listening) {
      keep.listening = true;
      document.addEventListener('visibilitychange', function () { keep.apply(); });
    }
    keep.apply();
  },
  web_page_keep_awake__deps: ['$WebPageAwake'],
  $WebPageAwake: {
    wanted: false,
    lock: null,
    listening: false,
    apply: function () {
      var keep = WebPageAwake;
      if (keep.wanted && !keep.lock && document.visibilityState === 'visible' &&
          navigator.wakeLock) {
        keep.lock = 'asking';
        navigator.wakeLock.request('screen').then(function (lock) {
          keep.lock = lock;
          lock.addEventListener('release', function () { if (keep.lock === lock) keep.lock = null; });
          if (!keep.wanted) keep.apply();
        }, function () { keep.lock = null; });
      } else if (!keep.wanted && keep.lock && keep.lock !== 'asking') {
        var lock = keep.lock;
        keep.lock = null;
        lock.release();
      }
      Module['screenKeptOn'] = keep.wanted;
    },
  },
});

// The page around the game: the loading bar it takes down at the first frame, and links, which
// open in a new tab.
mergeInto(LibraryManager.library, {
  web_page_ready: function (firstFrameMs) {
    Module['firstFrameMs'] = firstFrameMs;
    if (Module['onFirstFrame']) Module['onFirstFrame'](firstFrameMs);
  },

  web_page_open_url: function (urlPtr) {
    var opened = window.open(UTF8ToString(urlPtr), '_blank', 'noopener,noreferrer');
    if (opened) opened.opener = null;
  },
});

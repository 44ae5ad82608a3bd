// Pointer, touch and keys on the page. One pointer at a time: the mouse's left button or the
// first finger down while it stays down; the browser's own gestures (scroll, zoom, the
// long-press menu) are kept off the game. Escape and the phone's Back gesture are the Back key.
mergeInto(LibraryManager.library, {
  $WebInput: {
    events: [],  // kind, x, y in canvas pixels; kinds: 1 down, 2 move, 3 up, 4 back down, 5 back up
    pointer: null,
    backHeld: false,
    onGesture: null,  // called at each press or key: the page may start its sound then
    add: function (kind, e) {
      var canvas = document.getElementById('canvas');
      var r = canvas.getBoundingClientRect();
      var sx = r.width > 0 ? canvas.width / r.width : 1;
      var sy = r.height > 0 ? canvas.height / r.height : 1;
      WebInput.events.push(kind, (e.clientX - r.left) * sx, (e.clientY - r.top) * sy);
    },
    back: function () {
      WebInput.events.push(4, 0, 0, 5, 0, 0);
    },
    install: function () {
      var canvas = document.getElementById('canvas');
      function gesture() { if (WebInput.onGesture) WebInput.onGesture(); }
      canvas.addEventListener('pointerdown', function (e) {
        e.preventDefault();
        gesture();
        if (WebInput.pointer !== null || (e.pointerType === 'mouse' && e.button !== 0)) return;
        WebInput.pointer = e.pointerId;
        try { canvas.setPointerCapture(e.pointerId); } catch (err) {}
        WebInput.add(1, e);
      });
      canvas.addEventListener('pointermove', function (e) {
        if (WebInput.pointer === null || e.pointerId === WebInput.pointer) WebInput.add(2, e);
      });
      function release(e) {
        // Some browsers let the sound start only at the end of a touch.
        gesture();
        if (e.pointerId !== WebInput.pointer) return;
        WebInput.pointer = null;
        WebInput.add(3, e);
      }
      canvas.addEventListener('pointerup', release);
      canvas.addEventListener('pointercancel', release);
      // No scrolling, zooming, text selection or menu over the game.
      var stop = function (e) { if (e.cancelable) e.preventDefault(); };
      ['touchstart', 'touchmove', 'touchend', 'gesturestart', 'dblclick'].forEach(function (t) {
        document.addEventListener(t, stop, {passive: false});
      });
      document.addEventListener('contextmenu', stop);
      document.addEventListener('wheel', stop, {passive: false});
      window.addEventListener('keydown', function (e) {
        gesture();
        if (e.key !== 'Escape') return;
        e.preventDefault();
        if (!WebInput.backHeld) WebInput.events.push(4, 0, 0);
        WebInput.backHeld = true;
      });
      window.addEventListener('keyup', function (e) {
        if (e.key !== 'Escape' || !WebInput.backHeld) return;
        WebInput.backHeld = false;
        WebInput.events.push(5, 0, 0);
      });
      // The phone's Back goes through the history: one entry of our own is kept on top, and
      // going back from it is the Back key.
      if (window.history && history.pushState) {
        history.pushState({coalside: true}, '');
        window.addEventListener('popstate', function () {
          history.pushState({coalside: true}, '');
          WebInput.back();
        });
      }
    },
  },

  web_input_install__deps: ['$WebInput'],
  web_input_install: function () { WebInput.install(); },

  // Moves up to `max` events into the heap (kind, x, y as floats); returns how many.
  web_input_take__deps: ['$WebInput'],
  web_input_take: function (out, max) {
    var n = Math.min(max, WebInput.events.length / 3);
    for (var i = 0; i < n * 3; ++i) HEAPF32[(out >> 2) + i] = WebInput.events[i];
    WebInput.events.splice(0, n * 3);
    return n;
  },
});

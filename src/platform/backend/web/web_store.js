// The save in the browser's local storage: one item per key, under the store's prefix.
mergeInto(LibraryManager.library, {
  // 1 when the storage can be read and written, 0 when the browser refuses it.
  web_store_usable: function () {
    try {
      var probe = '__coalside_probe__';
      window.localStorage.setItem(probe, '1');
      window.localStorage.removeItem(probe);
      return 1;
    } catch (e) {
      return 0;
    }
  },

  // Every item under the prefix as "key\tvalue\n" lines, in a buffer the caller frees.
  web_store_read_all: function (prefixPtr) {
    var prefix = UTF8ToString(prefixPtr), out = '';
    try {
      for (var i = 0; i < localStorage.length; ++i) {
        var k = localStorage.key(i);
        if (k.indexOf(prefix) !== 0) continue;
        var key = k.substring(prefix.length);
        if (key.indexOf('\t') >= 0 || key.indexOf('\n') >= 0) continue;
        out += key + '\t' + String(localStorage.getItem(k)).replace(/[\t\n]/g, ' ') + '\n';
      }
    } catch (e) {}
    var size = lengthBytesUTF8(out) + 1;
    var buffer = _malloc(size);
    stringToUTF8(out, buffer, size);
    return buffer;
  },

  // 1 when the item was written.
  web_store_write: function (keyPtr, value) {
    try {
      localStorage.setItem(UTF8ToString(keyPtr), String(value));
      return 1;
    } catch (e) {
      return 0;
    }
  },
});

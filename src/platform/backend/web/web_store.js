// The save in the browser's local storage: one item per key, under the store's prefix.
mergeInto(LibraryManager.library, {
  // 2 when the storage can be read and written, 1 when it can only be read (a full quota),
  // 0 when the browser refuses it.
  web_store_usable: function () {
    var storage;
    try {
      storage = window.localStorage;
      storage.getItem('__coalside_probe__');
    } catch (e) {
      return 0;
    }
    try {
      storage.setItem('__coalside_probe__', '1');
      storage.removeItem('__coalside_probe__');
      return 2;
    } catch (e) {
      return 1;
    }
  },

  // Every item under the prefix as "<bytes>:key<bytes>:value" records in a buffer the caller
  // frees, its length in bytes at lengthPtr: any character, a NUL included, stays in its part.
  web_store_read_all: function (prefixPtr, lengthPtr) {
    var prefix = UTF8ToString(prefixPtr), out = '';
    var part = function (text) {
      return lengthBytesUTF8(text) + ':' + text;
    };
    try {
      for (var i = 0; i < localStorage.length; ++i) {
        var k = localStorage.key(i);
        if (k === null || k.indexOf(prefix) !== 0) continue;
        out += part(k.substring(prefix.length)) + part(String(localStorage.getItem(k)));
      }
    } catch (e) {}
    var size = lengthBytesUTF8(out);
    var buffer = _malloc(size + 1);
    stringToUTF8(out, buffer, size + 1);
    HEAP32[lengthPtr >> 2] = size;
    return buffer;
  },

  // 1 with the item's number at valuePtr when it holds a 32-bit integer, else 0.
  web_store_read: function (keyPtr, valuePtr) {
    try {
      var text = localStorage.getItem(UTF8ToString(keyPtr));
      if (text === null || !/^-?[0-9]{1,10}$/.test(text)) return 0;
      var value = Number(text);
      if (value < -2147483648 || value > 2147483647) return 0;
      HEAPF64[valuePtr >> 3] = value;
      return 1;
    } catch (e) {
      return 0;
    }
  },

  web_store_remove: function (keyPtr) {
    try {
      localStorage.removeItem(UTF8ToString(keyPtr));
    } catch (e) {}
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

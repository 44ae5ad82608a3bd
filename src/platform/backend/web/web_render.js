// Drawing on the page's canvas with WebGL: textured, tinted quads in drawable pixels, and text
// laid out on a 2D canvas and kept as white textures that the quads tint, as the window does.
mergeInto(LibraryManager.library, {
  $WebRender: {
    gl: null,
    program: null,
    buffer: null,
    // Index 0: the white pixel under flat colours. Ids are never reused, so a picture that
    // finishes decoding after its sprite went cannot land on another one. A picture is its own
    // texture, or a place on a shared page: {page, tex, u0, v0, su, sv}.
    textures: [null],
    // Pictures share a few big textures so that a frame's sprites draw in a few calls, not one
    // per picture. Each page is packed in shelves; a picture sits in a border of its own edge
    // pixels so filtering at its edge never takes in a neighbour.
    pages: [],     // {tex, shelves: [{y, h, x}], top, live}
    pageW: 0,      // set at init from the GL's limit
    pageH: 0,
    textCleared: -1000,  // the frame the text was last dropped to make room
    textFull: false,     // a text found no room this frame
    pad: 2,
    draws: 0,      // draw calls of the last frame
    viewW: 0,      // the canvas size the viewport was last set for
    viewH: 0,
    measure: null, // the canvas's size and safe area as last read, and when
    fonts: {},         // font file -> family name, once its face is loaded
    boldFiles: {},     // font file -> its bold sibling's file, or null
    fontFiles: [],     // the font files by number
    strings: null,     // the game's number for a text at a size and layout -> the text; at init
    text: null,        // key -> {fill, outline, width, height, margin, size, frame}, made at init
    // The text itself (font, boldness, outline or not, alignment) -> the last two frames it
    // was drawn in, the last frame it was asked for at each size it had no layout of, and the
    // keys of its layouts; made at init.
    families: null,
    settling: 0,       // texts laid out this frame at a size they kept
    fresh: 0,          // texts drawn so far under a number drawn for the first time
    // Where a text was last laid out (its place and layout) -> the text, and the texts to lay
    // out ahead in an idle moment: [font, size, bold, outline, wrap, align, text]; at init.
    slots: null,
    ahead: null,
    aheadSince: 0,     // when the oldest of them was foreseen
    frame: 0,
    // The frame's vertices (x, y, u, v, r, g, b, a), uploaded once at its end, and its runs
    // of vertices: one draw per texture change, in order.
    verts: null,   // made at init
    used: 0,
    runs: [],      // texture, first vertex, count, whole canvas; four slots each
    runCount: 0,
    wholeCanvas: false,
    canvas: function () { return document.getElementById('canvas'); },
    init: function () {
      var canvas = WebRender.canvas();
      var gl = canvas.getContext('webgl', {alpha: false, antialias: false, depth: false,
                                           stencil: false, premultipliedAlpha: false});
      if (!gl) return false;
      WebRender.gl = gl;
      WebRender.text = new Map();
      WebRender.families = new Map();
      WebRender.strings = new Map();
      WebRender.slots = new Map();
      WebRender.ahead = [];
      WebRender.verts = new Float32Array(8 * 6 * 256);
      var vs = 'attribute vec2 p;attribute vec2 t;attribute vec4 c;uniform vec2 size;' +
               'varying vec2 vt;varying vec4 vc;void main(){vt=t;vc=c;' +
               'gl_Position=vec4(p.x/size.x*2.0-1.0,1.0-p.y/size.y*2.0,0.0,1.0);}';
      // Texture coordinates on a shared page need more than a phone's half floats to hit
      // the right texel.
      var fs = '#ifdef GL_FRAGMENT_PRECISION_HIGH\nprecision highp float;\n#else\n' +
               'precision mediump float;\n#endif\nuniform sampler2D tex;varying vec2 vt;varying vec4 vc;' +
               'void main(){gl_FragColor=texture2D(tex,vt)*vc;}';
      function shader(type, source) {
        var s = gl.createShader(type);
        gl.shaderSource(s, source);
        gl.compileShader(s);
        return s;
      }
      var prog = gl.createProgram();
      gl.attachShader(prog, shader(gl.VERTEX_SHADER, vs));
      gl.attachShader(prog, shader(gl.FRAGMENT_SHADER, fs));
      gl.bindAttribLocation(prog, 0, 'p');
      gl.bindAttribLocation(prog, 1, 't');
      gl.bindAttribLocation(prog, 2, 'c');
      gl.linkProgram(prog);
      if (!gl.getProgramParameter(prog, gl.LINK_STATUS)) return false;
      gl.useProgram(prog);
      WebRender.program = prog;
      WebRender.sizeAt = gl.getUniformLocation(prog, 'size');
      WebRender.buffer = gl.createBuffer();
      gl.bindBuffer(gl.ARRAY_BUFFER, WebRender.buffer);
      // x, y, u, v, r, g, b, a per vertex; two triangles per quad.
      gl.enableVertexAttribArray(0);
      gl.enableVertexAttribArray(1);
      gl.enableVertexAttribArray(2);
      gl.vertexAttribPointer(0, 2, gl.FLOAT, false, 32, 0);
      gl.vertexAttribPointer(1, 2, gl.FLOAT, false, 32, 8);
      gl.vertexAttribPointer(2, 4, gl.FLOAT, false, 32, 16);
      gl.enable(gl.BLEND);
      gl.blendFuncSeparate(gl.SRC_ALPHA, gl.ONE_MINUS_SRC_ALPHA, gl.ONE, gl.ONE_MINUS_SRC_ALPHA);
      var white = document.createElement('canvas');
      white.width = white.height = 1;
      var c2 = white.getContext('2d');
      c2.fillStyle = '#fff';
      c2.fillRect(0, 0, 1, 1);
      var most = gl.getParameter(gl.MAX_TEXTURE_SIZE);
      WebRender.pageW = Math.min(4096, most);
      WebRender.pageH = Math.min(4096, most);
      WebRender.textures[0] = WebRender.picture(white);
      return true;
    },
    // A texture of a picture, or of w x h pixels.
    upload: function (source, w, h) {
      var gl = WebRender.gl;
      var t = gl.createTexture();
      gl.bindTexture(gl.TEXTURE_2D, t);
      gl.pixelStorei(gl.UNPACK_PREMULTIPLY_ALPHA_WEBGL, false);
      if (source instanceof Uint8Array)
        gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, w, h, 0, gl.RGBA, gl.UNSIGNED_BYTE, source);
      else
        gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, gl.RGBA, gl.UNSIGNED_BYTE, source);
      gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MIN_FILTER, gl.LINEAR);
      gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MAG_FILTER, gl.LINEAR);
      gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_S, gl.CLAMP_TO_EDGE);
      gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_T, gl.CLAMP_TO_EDGE);
      return t;
    },
    // A place for a w x h picture or text with its border: {page, shelf, x, y}, on the shelf
    // of its kind (or an empty one) that wastes the least height, else on a new shelf, else on
    // a new page. Text goes only on the newest page, where the newest pictures are, so that
    // both draw in one call; it opens a page only when all text was just dropped and still
    // finds no room. Null: no room.
    place: function (w, h, text) {
      var S = WebRender.pageW, W = w + 2 * WebRender.pad, H = h + 2 * WebRender.pad;
      if (W > S || H > WebRender.pageH) return null;
      var best = null, waste = Infinity, pages = WebRender.pages;
      (text ? pages.slice(-1) : pages).forEach(function (page) {
        page.shelves.forEach(function (shelf) {
          if ((shelf.text === text || shelf.live === 0) && H <= shelf.h && shelf.x + W <= S &&
              shelf.h - H < waste) {
            best = {page: page, shelf: shelf};
            waste = shelf.h - H;
          }
        });
      });
      if (!best) {
        var page = (text ? pages.slice(-1) : pages).find(function (p) {
          return p.top + H <= WebRender.pageH;
        });
        if (!page) {
          if (text && WebRender.frame - WebRender.textCleared > 60) return null;
          // The text moves to the new page at the frame's end.
          if (!text && pages.length) WebRender.textFull = true;
          var gl = WebRender.gl;
          page = {tex: gl.createTexture(), shelves: [], top: 0, live: 0};
          gl.bindTexture(gl.TEXTURE_2D, page.tex);
          gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, S, WebRender.pageH, 0, gl.RGBA,
                        gl.UNSIGNED_BYTE, null);
          gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MIN_FILTER, gl.LINEAR);
          gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MAG_FILTER, gl.LINEAR);
          gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_S, gl.CLAMP_TO_EDGE);
          gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_T, gl.CLAMP_TO_EDGE);
          WebRender.pages.push(page);
        }
        best = {page: page, shelf: {y: page.top, h: H, x: 0, text: text, live: 0}};
        page.shelves.push(best.shelf);
        page.top += H;
      }
      var at = {page: best.page, shelf: best.shelf, x: best.shelf.x, y: best.shelf.y};
      best.shelf.text = text;
      best.shelf.x += W;
      best.shelf.live++;
      best.page.live++;
      return at;
    },
    // Puts w x h pixels (with their border, W x H) on a page; returns the place's texture
    // and coordinates, or null when there is no room.
    put: function (pixels, w, h, text) {
      var gl = WebRender.gl, at = WebRender.place(w, h, text);
      if (!at) return null;
      var P = WebRender.pad;
      gl.bindTexture(gl.TEXTURE_2D, at.page.tex);
      if (pixels instanceof Uint8Array)
        gl.texSubImage2D(gl.TEXTURE_2D, 0, at.x, at.y, w + 2 * P, h + 2 * P, gl.RGBA,
                         gl.UNSIGNED_BYTE, pixels);
      else
        gl.texSubImage2D(gl.TEXTURE_2D, 0, at.x, at.y, gl.RGBA, gl.UNSIGNED_BYTE, pixels);
      var SW = WebRender.pageW, SH = WebRender.pageH;
      return {page: at.page, shelf: at.shelf, tex: at.page.tex, u0: (at.x + P) / SW,
              v0: (at.y + P) / SH, su: w / SW, sv: h / SH};
    },
    // A picture's texture: small ones go on a shared page, read back from the GPU as they
    // were decoded (no canvas in between, which would round their colours).
    picture: function (source) {
      var gl = WebRender.gl, t = WebRender.upload(source);
      var w = source.naturalWidth || source.width, h = source.naturalHeight || source.height;
      if (w <= 0 || h <= 0 || Math.max(w, h) > 1024) return t;
      var fb = WebRender.readBack || (WebRender.readBack = gl.createFramebuffer());
      gl.bindFramebuffer(gl.FRAMEBUFFER, fb);
      gl.framebufferTexture2D(gl.FRAMEBUFFER, gl.COLOR_ATTACHMENT0, gl.TEXTURE_2D, t, 0);
      var px = null;
      if (gl.checkFramebufferStatus(gl.FRAMEBUFFER) === gl.FRAMEBUFFER_COMPLETE) {
        px = new Uint8Array(w * h * 4);
        gl.readPixels(0, 0, w, h, gl.RGBA, gl.UNSIGNED_BYTE, px);
      }
      gl.bindFramebuffer(gl.FRAMEBUFFER, null);
      if (!px) return t;
      // The border repeats the picture's outermost pixels.
      var P = WebRender.pad, W = w + 2 * P, H = h + 2 * P;
      var src = new Uint32Array(px.buffer), out = new Uint32Array(W * H);
      for (var r = 0; r < H; r++) {
        var s = Math.min(h - 1, Math.max(0, r - P)) * w, o = r * W;
        out.set(src.subarray(s, s + w), o + P);
        out.fill(src[s], o, o + P);
        out.fill(src[s + w - 1], o + P + w, o + W);
      }
      var placed = WebRender.put(new Uint8Array(out.buffer), w, h, false);
      if (!placed) return t;
      gl.deleteTexture(t);
      return placed;
    },
    // Frees a texture or its place; a shelf with nothing left on it is filled again from its
    // start, and a page with nothing left on it is packed again from its top.
    release: function (t) {
      if (!t) return;
      if (!t.page) { WebRender.gl.deleteTexture(t.tex || t); return; }
      var page = t.page;
      if (--t.shelf.live === 0) t.shelf.x = 0;
      if (--page.live > 0) return;
      page.shelves = [];
      page.top = 0;
    },
    slot: function () {
      WebRender.textures.push(null);
      return WebRender.textures.length - 1;
    },
    // Pictures come decoded with the data file; downloaded ones decode in the background and
    // draw nothing until they are ready.
    decode: function (id, bytes) {
      if (typeof createImageBitmap !== 'function') return;
      createImageBitmap(new Blob([bytes]), {premultiplyAlpha: 'none',
                                        colorSpaceConversion: 'none'}).then(function (bitmap) {
        if (WebRender.textures[id] !== null) return;
        WebRender.textures[id] = WebRender.picture(bitmap);
      }, function () {});
    },
    // Room for `floats` more vertex floats in the frame.
    reserve: function (floats) {
      if (WebRender.used + floats <= WebRender.verts.length) return;
      var bigger = new Float32Array(Math.max(WebRender.verts.length * 2, WebRender.used + floats));
      bigger.set(WebRender.verts.subarray(0, WebRender.used));
      WebRender.verts = bigger;
    },
    // The last `count` vertices written go with `texture`.
    addRun: function (texture, count) {
      var runs = WebRender.runs, at = 4 * (WebRender.runCount - 1);
      var first = WebRender.used / 8 - count;
      if (at >= 0 && runs[at] === texture && runs[at + 3] === WebRender.wholeCanvas &&
          runs[at + 1] + runs[at + 2] === first) {
        runs[at + 2] += count;
        return;
      }
      at += 4;
      runs[at] = texture;
      runs[at + 1] = first;
      runs[at + 2] = count;
      runs[at + 3] = WebRender.wholeCanvas;
      WebRender.runCount++;
    },
    // An upright quad of a whole text block (its place on a page), as two triangles.
    quad: function (t, x0, y0, x1, y1, r, g, b, a) {
      WebRender.reserve(48);
      var u0 = t.u0, v0 = t.v0, u1 = t.u0 + t.su, v1 = t.v0 + t.sv;
      WebRender.vertex(x0, y0, u0, v0, r, g, b, a);
      WebRender.vertex(x1, y0, u1, v0, r, g, b, a);
      WebRender.vertex(x1, y1, u1, v1, r, g, b, a);
      WebRender.vertex(x0, y0, u0, v0, r, g, b, a);
      WebRender.vertex(x1, y1, u1, v1, r, g, b, a);
      WebRender.vertex(x0, y1, u0, v1, r, g, b, a);
      WebRender.addRun(t.tex, 6);
    },
    // One vertex more in the frame (room reserved).
    vertex: function (x, y, u, t, r, g, b, a) {
      var v = WebRender.verts, i = WebRender.used;
      v[i] = x; v[i + 1] = y; v[i + 2] = u; v[i + 3] = t;
      v[i + 4] = r; v[i + 5] = g; v[i + 6] = b; v[i + 7] = a;
      WebRender.used = i + 8;
    },
    fontFamily: function (file, bold) {
      var name = file;
      if (bold) {
        // Looked for once: a missing file costs an exception.
        var sibling = WebRender.boldFiles[file];
        if (sibling === undefined) {
          sibling = file.replace(/\.ttf$/i, '-Bold.ttf');
          try { FS.stat(sibling); } catch (e) { sibling = null; }
          WebRender.boldFiles[file] = sibling;
        }
        if (sibling) { name = sibling; bold = false; }
      }
      var family = WebRender.fonts[name];
      if (family === undefined) {
        family = WebRender.fonts[name] = null;
        try {
          var bytes = FS.readFile(name);
          var face = new FontFace('cc' + Object.keys(WebRender.fonts).length, bytes);
          document.fonts.add(face);
          face.load().then(function () {
            WebRender.fonts[name] = face.family;
            // Text drawn with the stand-in face is laid out again with the real one.
            WebRender.clearText();
          }, function () {});
        } catch (e) {}
      }
      return (bold ? 'bold ' : '') + '%px ' + (family ? '"' + family + '", ' : '') + 'sans-serif';
    },
    clearText: function () {
      WebRender.text.forEach(function (b) {
        WebRender.release(b.fill);
        WebRender.release(b.outline);
      });
      WebRender.text.clear();
    },
    // Paragraphs at newlines, each broken at spaces so no line is wider than the box.
    layout: function (ctx, text, wrap) {
      var lines = [];
      text.split('\n').forEach(function (para) {
        if (wrap <= 0 || ctx.measureText(para).width <= wrap) { lines.push(para); return; }
        var line = '';
        para.split(' ').forEach(function (word) {
          var candidate = line ? line + ' ' + word : word;
          if (!line || ctx.measureText(candidate).width <= wrap) line = candidate;
          else { lines.push(line); line = word; }
        });
        lines.push(line);
      });
      return lines;
    },
    // One canvas for measuring and painting every text block, kept on the CPU so that its
    // pixels come back without waiting on the GPU; a fresh canvas per block cost more than the
    // text itself.
    paintCanvas: function () {
      if (!WebRender.painter) {
        var c = document.createElement('canvas');
        c.width = c.height = 64;
        WebRender.painter = c.getContext('2d', {willReadFrequently: true});
      }
      return WebRender.painter;
    },
    // The block of `text` laid out at `size` px (outline and wrap as at that size): painted
    // white, the fill and the outline each in a clear border, on the page beside the pictures;
    // when the page has no room they are their own textures and the frame's end drops all text
    // to make room.
    block: function (key, file, size, bold, outline, wrap, align, text) {
      var font = WebRender.fontFamily(file, bold).replace('%', size);
      var ctx = WebRender.paintCanvas();
      ctx.font = font;
      var lines = WebRender.layout(ctx, text, wrap);
      var widths = lines.map(function (l) { return Math.ceil(ctx.measureText(l).width); });
      var contentW = Math.max.apply(null, widths);
      if (contentW <= 0) return null;
      var skip = Math.ceil(size * 1.17);
      var m = outline;
      var w = contentW + 2 * m, h = (lines.length - 1) * skip + skip + 2 * m;
      var P = WebRender.pad, W = w + 2 * P, H = h + 2 * P, rows = outline > 0 ? 2 : 1;
      var c = ctx.canvas;
      // Growing the canvas resets its drawing state.
      if (c.width < W || c.height < rows * H) {
        c.width = Math.max(c.width, W);
        c.height = Math.max(c.height, rows * H);
      }
      ctx.clearRect(0, 0, W, rows * H);
      ctx.font = font;
      ctx.textBaseline = 'middle';
      ctx.fillStyle = ctx.strokeStyle = '#fff';
      ctx.lineWidth = 2 * outline;
      ctx.lineJoin = 'round';
      // The fill in the top row, the outline under it.
      for (var row = 0; row < rows; row++) {
        lines.forEach(function (l, i) {
          var lx = align === 0 ? 0 : align === 1 ? (contentW - widths[i]) / 2 : contentW - widths[i];
          var x = P + m + lx, y = row * H + P + m + i * skip + skip / 2;
          if (row) ctx.strokeText(l, x, y); else ctx.fillText(l, x, y);
        });
      }
      var px = new Uint8Array(ctx.getImageData(0, 0, W, rows * H).data.buffer);
      function place(row) {
        var pixels = px.subarray(row * W * H * 4, (row + 1) * W * H * 4);
        var placed = WebRender.put(pixels, w, h, true);
        if (placed) return placed;
        WebRender.textFull = true;
        return {page: null, tex: WebRender.upload(pixels, W, H), u0: P / W, v0: P / H, su: w / W,
                sv: h / H};
      }
      var b = {fill: place(0), outline: outline > 0 ? place(1) : null, width: w, height: h,
           margin: m, size: size, frame: WebRender.frame};
      WebRender.text.set(key, b);
      return b;
    },
    // While a text changes size from frame to frame (a panel zooming in or out), laying it out
    // at every size would cost a layout per text per frame: it is drawn from a layout of it
    // at a size near enough (made half as big again when there is none), scaled. Once it keeps
    // its size it is laid out at that size, a few blocks a frame. A text seen for the first
    // time is laid out at once. Returns the block to draw, whose `size` may differ from `size`.
    // `id`, the game's number for the text at this size and layout, keys its block; without it
    // the key is made from the text.
    sized: function (font, size, bold, outline, wrap, align, text, id) {
      var frame = WebRender.frame;
      var key = id !== undefined ? id : WebRender.textKey(font, size, bold, outline, wrap, align, text);
      var b = WebRender.text.get(key);
      if (b) {
        b.frame = frame;
        WebRender.seen(b.fam, frame);
        return b;
      }
      var file = WebRender.fontFiles[font];
      if (id !== undefined) {
        WebRender.fresh++;
        // Laid out at this size already while it zoomed: kept under its number from now on.
        var named = WebRender.textKey(font, size, bold, outline, wrap, align, text);
        b = WebRender.text.get(named);
        if (b) {
          WebRender.text.delete(named);
          WebRender.text.set(id, b);
          var was = b.fam.near.indexOf(named);
          if (was >= 0) b.fam.near[was] = id;
          b.frame = frame;
          WebRender.seen(b.fam, frame);
          return b;
        }
      }
      var famKey = text + '|' + (((font * 2 + (bold ? 1 : 0)) * 2 + (outline > 0 ? 1 : 0)) * 4 + align);
      var fam = WebRender.families.get(famKey);
      if (!fam) {
        fam = {frame: -1, before: -1, missed: {}, near: []};
        WebRender.families.set(famKey, fam);
      }
      WebRender.seen(fam, frame);
      // Asked for at this size in the frame before too: it keeps its size.
      var settled = fam.missed[size] === frame - 1;
      fam.missed[size] = frame;
      if (fam.before !== frame - 1 || (settled && WebRender.settling < 3)) {
        if (settled) WebRender.settling++;
        return WebRender.keep(fam, key, file, size, bold, outline, wrap, align, text);
      }
      // The nearest kept layout at most a quarter smaller.
      var best = null;
      fam.near = fam.near.filter(function (k) { return WebRender.text.has(k); });
      fam.near.forEach(function (k) {
        var n = WebRender.text.get(k);
        if (n.size * 1.25 >= size && (!best || n.size < best.size)) best = n;
      });
      if (best) { best.frame = frame; return best; }
      if (settled) return WebRender.keep(fam, key, file, size, bold, outline, wrap, align, text);
      // Outline and wrap as they would be at that size.
      var at = Math.ceil(1.5 * size);
      outline = outline > 0 ? Math.max(1, Math.round(outline * at / size)) : 0;
      wrap = wrap > 0 ? Math.round(wrap * at / size) : 0;
      key = WebRender.textKey(font, at, bold, outline, wrap, align, text);
      var made = WebRender.text.get(key);
      if (made) { made.frame = frame; return made; }
      return WebRender.keep(fam, key, file, at, bold, outline, wrap, align, text);
    },
    // A text block's key: the text and one number for how it is laid out (a key of many
    // joined parts was most of the page's garbage, made for every text every frame).
    textKey: function (font, size, bold, outline, wrap, align, text) {
      var style = (((font * 2 + (bold ? 1 : 0)) * 4 + align) * 1024 + Math.min(outline, 1023)) *
                  4096 + Math.min(size, 4095);
      return text + '|' + (style * 65536 + Math.min(wrap, 65535));
    },
    // A text drawn in this frame: `before` is the frame it was drawn in last.
    seen: function (fam, frame) {
      if (fam.frame === frame) return;
      fam.before = fam.frame;
      fam.frame = frame;
    },
    // Lays out a block and keeps it among its family's layouts.
    keep: function (fam, key, file, size, bold, outline, wrap, align, text) {
      var b = WebRender.block(key, file, size, bold, outline, wrap, align, text);
      if (!b) return null;
      b.fam = fam;
      fam.near.push(key);
      return b;
    },
    // A clock or a counter makes a new text block each time it changes, a few milliseconds of
    // a frame on a slow phone. When a text laid out where another was (same place and layout)
    // counts on from it, the next value is laid out ahead in an idle moment, exactly as it
    // would be when it comes.
    foresee: function (font, size, bold, outline, wrap, align, text, x, y) {
      var slot = [font, size, bold, outline, wrap, align, Math.round(x), Math.round(y)].join();
      var before = WebRender.slots.get(slot);
      if (WebRender.slots.size >= 256) WebRender.slots.clear();
      WebRender.slots.set(slot, text);
      var next = before === undefined ? null : WebRender.nextOf(before, text);
      if (next === null) return;
      if (WebRender.ahead.push([font, size, bold, outline, wrap, align, next]) === 1) {
        WebRender.aheadSince = performance.now();
        WebRender.idle(WebRender.layOutAhead);
      }
    },
    // What a text that went from `a` to `b` shows next when it counts on by the same step: a
    // whole number, or minutes and seconds, with the same text around it. Null otherwise.
    nextOf: function (a, b) {
      var clock = /^(\d+):([0-5]\d)$/, ca = clock.exec(a), cb = clock.exec(b);
      if (ca && cb) {
        var sa = +ca[1] * 60 + +ca[2], sb = +cb[1] * 60 + +cb[2], sn = 2 * sb - sa;
        if (sa === sb || sn < 0) return null;
        var sec = sn % 60;
        return Math.floor(sn / 60) + ':' + (sec < 10 ? '0' : '') + sec;
      }
      var whole = /^(\D*)(\d+)(\D*)$/, na = whole.exec(a), nb = whole.exec(b);
      if (!na || !nb || na[1] !== nb[1] || na[3] !== nb[3]) return null;
      // Leading zeros would be a format this does not know.
      if (na[2].length > 1 && na[2][0] === '0' || nb[2].length > 1 && nb[2][0] === '0') return null;
      var n = 2 * +nb[2] - +na[2];
      if (n === +nb[2] || n < 0 || n > 1e9) return null;
      return nb[1] + n + nb[3];
    },
    // Lays out the texts foreseen, while the page has nothing else to do; on a busy page, once
    // they have waited 0.4 s (a clock's next value is due a second after the last).
    layOutAhead: function (idle) {
      var queue = WebRender.ahead;
      while (queue.length && (!idle || idle.didTimeout || idle.timeRemaining() > 3 ||
                              performance.now() - WebRender.aheadSince > 400)) {
        var t = queue.shift();
        var key = WebRender.textKey(t[0], t[1], t[2], t[3], t[4], t[5], t[6]);
        if (WebRender.text.has(key)) continue;
        var famKey = t[6] + '|' + (((t[0] * 2 + (t[2] ? 1 : 0)) * 2 + (t[3] > 0 ? 1 : 0)) * 4 + t[5]);
        var fam = WebRender.families.get(famKey);
        // Laid out at this size already: it came before its turn here.
        if (fam && fam.near.some(function (k) {
          var n = WebRender.text.get(k);
          return n && n.size === t[1];
        })) continue;
        if (!fam) {
          fam = {frame: -1, before: -1, missed: {}, near: []};
          WebRender.families.set(famKey, fam);
        }
        var b = WebRender.keep(fam, key, WebRender.fontFiles[t[0]], t[1], t[2], t[3], t[4], t[5], t[6]);
        // Kept as though drawn a second from now, when it is due.
        if (b) b.frame = WebRender.frame + 60;
      }
      if (queue.length) WebRender.idle(WebRender.layOutAhead);
    },
    idle: function (f) {
      if (window.requestIdleCallback) requestIdleCallback(f, {timeout: 500});
      else setTimeout(f, 0);
    },
    // The page's safe area (env(safe-area-inset-*), in CSS pixels) as an element padded by it
    // reports it; read again only when the canvas changes size.
    safeInsets: function (w, h) {
      if (WebRender.insetsFor === w + 'x' + h) return WebRender.insets;
      var probe = document.getElementById('safe-area');
      var insets = [0, 0, 0, 0];
      if (probe) {
        var style = getComputedStyle(probe);
        insets = [style.paddingLeft, style.paddingTop, style.paddingRight, style.paddingBottom]
            .map(function (v) { return parseFloat(v) || 0; });
      }
      WebRender.insetsFor = w + 'x' + h;
      WebRender.insets = insets;
      return insets;
    },
    // The frame's vertices go up in one upload; each run is one draw.
    flush: function () {
      var gl = WebRender.gl, runs = WebRender.runs;
      WebRender.draws = WebRender.used > 0 ? WebRender.runCount : 0;
      if (WebRender.used > 0) {
        gl.bufferData(gl.ARRAY_BUFFER, WebRender.verts.subarray(0, WebRender.used), gl.STREAM_DRAW);
        var bound = null, whole = false;
        for (var i = 0; i < 4 * WebRender.runCount; i += 4) {
          if (runs[i + 3] && !whole) gl.disable(gl.SCISSOR_TEST);
          whole = runs[i + 3];
          if (runs[i] !== bound) gl.bindTexture(gl.TEXTURE_2D, bound = runs[i]);
          gl.drawArrays(gl.TRIANGLES, runs[i + 1], runs[i + 2]);
        }
      }
      WebRender.used = 0;
      WebRender.runCount = 0;
      WebRender.wholeCanvas = false;
    },
  },

  web_render_init__deps: ['$WebRender'],
  web_render_init: function () { return WebRender.init() ? 1 : 0; },

  // The canvas fills the page at the screen's real pixel density; returns its size in pixels
  // and the safe area's insets (left, top, right, bottom) in the same pixels.
  web_render_canvas_size__deps: ['$WebRender'],
  // Read again when the page says it was resized, and every half second in case it did not
  // say so: reading the window's size every frame cost more than drawing a sprite.
  web_render_canvas_size: function (widthOut, heightOut, insetsOut) {
    var m = WebRender.measure;
    if (!m) {
      m = WebRender.measure = {w: 0, h: 0, at: -1e9, insets: [0, 0, 0, 0], stale: true};
      var stale = function () { m.stale = true; };
      window.addEventListener('resize', stale);
      if (window.visualViewport) window.visualViewport.addEventListener('resize', stale);
    }
    if (m.stale || WebRender.frame - m.at >= 30) {
      var canvas = WebRender.canvas();
      var dpr = window.devicePixelRatio || 1;
      var w = Math.max(1, Math.round(window.innerWidth * dpr));
      var h = Math.max(1, Math.round(window.innerHeight * dpr));
      if (canvas.width !== w) canvas.width = w;
      if (canvas.height !== h) canvas.height = h;
      var insets = WebRender.safeInsets(w, h);
      for (var i = 0; i < 4; i++) m.insets[i] = insets[i] * dpr;
      m.w = w;
      m.h = h;
      m.at = WebRender.frame;
      m.stale = false;
    }
    HEAP32[widthOut >> 2] = m.w;
    HEAP32[heightOut >> 2] = m.h;
    for (var j = 0; j < 4; j++) HEAPF32[(insetsOut >> 2) + j] = m.insets[j];
  },

  // Clears the canvas black and the drawn part (the picture and the scene around it) to the
  // clear colour; draws stay inside that part.
  web_render_begin__deps: ['$WebRender'],
  web_render_begin: function (w, h, px, py, pw, ph, r, g, b) {
    var gl = WebRender.gl;
    WebRender.frame++;
    WebRender.settling = 0;
    // Set again only when the canvas changes size.
    if (WebRender.viewW !== w || WebRender.viewH !== h) {
      gl.viewport(0, 0, w, h);
      gl.uniform2f(WebRender.sizeAt, w, h);
      WebRender.viewW = w;
      WebRender.viewH = h;
    }
    gl.disable(gl.SCISSOR_TEST);
    gl.clearColor(0, 0, 0, 1);
    gl.clear(gl.COLOR_BUFFER_BIT);
    gl.enable(gl.SCISSOR_TEST);
    gl.scissor(px, h - py - ph, pw, ph);
    gl.clearColor(r, g, b, 1);
    gl.clear(gl.COLOR_BUFFER_BIT);
  },

  // From here on the frame draws on the whole canvas: the drawn part's stretched edges.
  web_render_whole_canvas__deps: ['$WebRender'],
  web_render_whole_canvas: function () { WebRender.wholeCanvas = true; },

  // Draws `count` vertices (8 floats each) from the heap with texture `id`.
  web_render_triangles__deps: ['$WebRender'],
  web_render_triangles: function (id, floats, count) {
    var t = WebRender.textures[id];
    if (!t) return;
    WebRender.reserve(count * 8);
    // Copied float by float: a view of the heap per call would be garbage every frame.
    var v = WebRender.verts, at = WebRender.used, from = floats >> 2, end = at + count * 8;
    var u0 = 0, v0 = 0, su = 1, sv = 1;
    // A picture on a shared page: its coordinates into its place there.
    if (t.page) { u0 = t.u0; v0 = t.v0; su = t.su; sv = t.sv; }
    for (var i = at; i < end; i += 8, from += 8) {
      v[i] = HEAPF32[from];
      v[i + 1] = HEAPF32[from + 1];
      v[i + 2] = u0 + HEAPF32[from + 2] * su;
      v[i + 3] = v0 + HEAPF32[from + 3] * sv;
      v[i + 4] = HEAPF32[from + 4];
      v[i + 5] = HEAPF32[from + 5];
      v[i + 6] = HEAPF32[from + 6];
      v[i + 7] = HEAPF32[from + 7];
    }
    WebRender.used = end;
    WebRender.addRun(t.page ? t.tex : t, count);
  },

  // A picture in the data file, or the encoded bytes of one; returns its texture id (> 0).
  web_render_load_texture__deps: ['$WebRender'],
  web_render_load_texture: function (pathPtr, bytes, length) {
    var id = WebRender.slot();
    WebRender.textures[id] = null;
    if (pathPtr) {
      var path = UTF8ToString(pathPtr);
      var image = Module['preloadedImages'] && Module['preloadedImages'][path];
      if (image) WebRender.textures[id] = WebRender.picture(image);
      else { try { WebRender.decode(id, FS.readFile(path)); } catch (e) {} }
    } else {
      WebRender.decode(id, HEAPU8.slice(bytes, bytes + length));
    }
    return id;
  },

  web_render_free_texture__deps: ['$WebRender'],
  web_render_free_texture: function (id) {
    var t = WebRender.textures[id];
    WebRender.release(t);
    WebRender.textures[id] = false;
  },

  // A font file's number for web_render_text.
  web_render_font__deps: ['$WebRender'],
  web_render_font: function (filePtr) {
    return WebRender.fontFiles.push(UTF8ToString(filePtr)) - 1;
  },

  // A text's characters, once, with the number the game draws it by from then on.
  web_render_text_string__deps: ['$WebRender'],
  web_render_text_string: function (id, textPtr) {
    WebRender.strings.set(id, UTF8ToString(textPtr));
  },

  // The game numbers its texts again from here on; the old numbers are never drawn again.
  web_render_forget_texts__deps: ['$WebRender'],
  web_render_forget_texts: function () { WebRender.strings.clear(); },

  // One block of text, placed as the window places it: in the box by alignment, on whole
  // pixels, the outline under the fill. The call (8 ints, then 12 floats) is read from the
  // heap: text number, font, size, bold, outline, wrap, alignments; box; colour; outline's.
  web_render_text__deps: ['$WebRender'],
  web_render_text: function (call) {
    var i = call >> 2, id = HEAP32[i], size = HEAP32[i + 2], hAlign = HEAP32[i + 6];
    var vAlign = HEAP32[i + 7];
    var font = HEAP32[i + 1], bold = HEAP32[i + 3], outline = HEAP32[i + 4], wrap = HEAP32[i + 5];
    var text = WebRender.strings.get(id), fresh = WebRender.fresh;
    var block = WebRender.sized(font, size, bold, outline, wrap, hAlign, text, id);
    if (!block) return;
    var bx = HEAPF32[i + 8], by = HEAPF32[i + 9], bw = HEAPF32[i + 10], bh = HEAPF32[i + 11];
    if (WebRender.fresh !== fresh && block.size === size)
      WebRender.foresee(font, size, bold, outline, wrap, hAlign, text, bx, by);
    var a = HEAPF32[i + 15];
    // A block laid out at another size is drawn scaled to this one.
    var k = size / block.size;
    var m = block.margin * k, bw2 = block.width * k, bh2 = block.height * k;
    var cw = bw2 - 2 * m, ch = bh2 - 2 * m;
    var x = bx + (hAlign === 0 ? 0 : hAlign === 1 ? (bw - cw) / 2 : bw - cw);
    var y = by + (vAlign <= 0 ? 0 : vAlign === 1 ? (bh - ch) / 2 : bh - ch);
    x = Math.round(x) - m;
    y = Math.round(y) - m;
    if (block.outline) {
      WebRender.quad(block.outline, x, y, x + bw2, y + bh2, HEAPF32[i + 16], HEAPF32[i + 17],
                     HEAPF32[i + 18], HEAPF32[i + 19] * a);
    }
    WebRender.quad(block.fill, x, y, x + bw2, y + bh2, HEAPF32[i + 12], HEAPF32[i + 13],
                   HEAPF32[i + 14], a);
  },

  // Drops the text blocks (and what is known of texts) not drawn for a while.
  web_render_end__deps: ['$WebRender'],
  web_render_end: function () {
    WebRender.flush();
    if (WebRender.textFull) {
      WebRender.clearText();
      WebRender.textCleared = WebRender.frame;
      WebRender.textFull = false;
    }
    var frame = WebRender.frame;
    if (WebRender.families.size >= 512) {
      WebRender.families.forEach(function (fam, key) {
        if (frame - fam.frame > 60) WebRender.families.delete(key);
      });
    }
    if (WebRender.text.size < 512) return;
    WebRender.text.forEach(function (b, key) {
      if (frame - b.frame > 60) {
        WebRender.release(b.fill);
        WebRender.release(b.outline);
        WebRender.text.delete(key);
      }
    });
  },
});

// Drawing on the page's canvas with WebGL: textured, tinted quads in drawable pixels, and text
// laid out on a 2D canvas and kept as white textures that the quads tint, as the window does.
mergeInto(LibraryManager.library, {
  $WebRender: {
    gl: null,
    program: null,
    buffer: null,
    // Index 0: the white pixel under flat colours. Ids are never reused, so a picture that
    // finishes decoding after its sprite went cannot land on another one.
    textures: [null],
    fonts: {},         // font file -> family name, once its face is loaded
    text: null,        // key -> {fill, outline, width, height, margin, frame}, made at init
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
      WebRender.verts = new Float32Array(8 * 6 * 256);
      var vs = 'attribute vec2 p;attribute vec2 t;attribute vec4 c;uniform vec2 size;' +
               'varying vec2 vt;varying vec4 vc;void main(){vt=t;vc=c;' +
               'gl_Position=vec4(p.x/size.x*2.0-1.0,1.0-p.y/size.y*2.0,0.0,1.0);}';
      var fs = 'precision mediump float;uniform sampler2D tex;varying vec2 vt;varying vec4 vc;' +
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
      WebRender.textures[0] = WebRender.upload(white);
      return true;
    },
    upload: function (source) {
      var gl = WebRender.gl;
      var t = gl.createTexture();
      gl.bindTexture(gl.TEXTURE_2D, t);
      gl.pixelStorei(gl.UNPACK_PREMULTIPLY_ALPHA_WEBGL, false);
      gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, gl.RGBA, gl.UNSIGNED_BYTE, source);
      gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MIN_FILTER, gl.LINEAR);
      gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MAG_FILTER, gl.LINEAR);
      gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_S, gl.CLAMP_TO_EDGE);
      gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_T, gl.CLAMP_TO_EDGE);
      return t;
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
        WebRender.textures[id] = WebRender.upload(bitmap);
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
    // An upright quad of a whole texture, as two triangles.
    quad: function (texture, x0, y0, x1, y1, r, g, b, a) {
      WebRender.reserve(48);
      var v = WebRender.verts, i = WebRender.used;
      var put = function (x, y, u, t) {
        v[i] = x; v[i + 1] = y; v[i + 2] = u; v[i + 3] = t;
        v[i + 4] = r; v[i + 5] = g; v[i + 6] = b; v[i + 7] = a;
        i += 8;
      };
      put(x0, y0, 0, 0); put(x1, y0, 1, 0); put(x1, y1, 1, 1);
      put(x0, y0, 0, 0); put(x1, y1, 1, 1); put(x0, y1, 0, 1);
      WebRender.used = i;
      WebRender.addRun(texture, 6);
    },
    fontFamily: function (file, bold) {
      var name = file;
      if (bold) {
        var sibling = file.replace(/\.ttf$/i, '-Bold.ttf');
        try { FS.stat(sibling); name = sibling; bold = false; } catch (e) {}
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
      var gl = WebRender.gl;
      WebRender.text.forEach(function (b) {
        gl.deleteTexture(b.fill);
        if (b.outline) gl.deleteTexture(b.outline);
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
    block: function (file, size, bold, outline, wrap, align, text) {
      var key = file + '|' + size + '|' + bold + '|' + outline + '|' + wrap + '|' + align + '|' + text;
      var b = WebRender.text.get(key);
      if (b) { b.frame = WebRender.frame; return b; }
      var font = WebRender.fontFamily(file, bold).replace('%', size);
      var canvas = document.createElement('canvas');
      var ctx = canvas.getContext('2d');
      ctx.font = font;
      var lines = WebRender.layout(ctx, text, wrap);
      var widths = lines.map(function (l) { return Math.ceil(ctx.measureText(l).width); });
      var contentW = Math.max.apply(null, widths);
      if (contentW <= 0) return null;
      var skip = Math.ceil(size * 1.17);
      var m = outline;
      var w = contentW + 2 * m, h = (lines.length - 1) * skip + skip + 2 * m;
      function paint(stroke) {
        var c = document.createElement('canvas');
        c.width = w;
        c.height = h;
        var x = c.getContext('2d');
        x.font = font;
        x.textBaseline = 'middle';
        x.fillStyle = x.strokeStyle = '#fff';
        x.lineWidth = 2 * outline;
        x.lineJoin = 'round';
        lines.forEach(function (l, i) {
          var lx = align === 0 ? 0 : align === 1 ? (contentW - widths[i]) / 2 : contentW - widths[i];
          var y = m + i * skip + skip / 2;
          if (stroke) x.strokeText(l, m + lx, y); else x.fillText(l, m + lx, y);
        });
        return WebRender.upload(c);
      }
      b = {fill: paint(false), outline: outline > 0 ? paint(true) : null, width: w, height: h,
           margin: m, frame: WebRender.frame};
      WebRender.text.set(key, b);
      return b;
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
  web_render_canvas_size: function (widthOut, heightOut, insetsOut) {
    var canvas = WebRender.canvas();
    var dpr = window.devicePixelRatio || 1;
    var w = Math.max(1, Math.round(window.innerWidth * dpr));
    var h = Math.max(1, Math.round(window.innerHeight * dpr));
    if (canvas.width !== w) canvas.width = w;
    if (canvas.height !== h) canvas.height = h;
    HEAP32[widthOut >> 2] = w;
    HEAP32[heightOut >> 2] = h;
    var insets = WebRender.safeInsets(w, h);
    for (var i = 0; i < 4; i++) HEAPF32[(insetsOut >> 2) + i] = insets[i] * dpr;
  },

  // Clears the canvas black and the drawn part (the picture and the scene around it) to the
  // clear colour; draws stay inside that part.
  web_render_begin__deps: ['$WebRender'],
  web_render_begin: function (w, h, px, py, pw, ph, r, g, b) {
    var gl = WebRender.gl;
    WebRender.frame++;
    gl.viewport(0, 0, w, h);
    gl.uniform2f(WebRender.sizeAt, w, h);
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
    WebRender.verts.set(HEAPF32.subarray(floats >> 2, (floats >> 2) + count * 8), WebRender.used);
    WebRender.used += count * 8;
    WebRender.addRun(t, count);
  },

  // A picture in the data file, or the encoded bytes of one; returns its texture id (> 0).
  web_render_load_texture__deps: ['$WebRender'],
  web_render_load_texture: function (pathPtr, bytes, length) {
    var id = WebRender.slot();
    WebRender.textures[id] = null;
    if (pathPtr) {
      var path = UTF8ToString(pathPtr);
      var image = Module['preloadedImages'] && Module['preloadedImages'][path];
      if (image) WebRender.textures[id] = WebRender.upload(image);
      else { try { WebRender.decode(id, FS.readFile(path)); } catch (e) {} }
    } else {
      WebRender.decode(id, HEAPU8.slice(bytes, bytes + length));
    }
    return id;
  },

  web_render_free_texture__deps: ['$WebRender'],
  web_render_free_texture: function (id) {
    var t = WebRender.textures[id];
    if (t) WebRender.gl.deleteTexture(t);
    WebRender.textures[id] = false;
  },

  // One block of text, placed as the window places it: in the box by alignment, on whole
  // pixels, the outline under the fill.
  web_render_text__deps: ['$WebRender'],
  web_render_text: function (filePtr, textPtr, size, bold, outline, wrap, hAlign, vAlign,
                             bx, by, bw, bh, r, g, b, a, or, og, ob, oa) {
    var block = WebRender.block(UTF8ToString(filePtr), size, bold, outline, wrap, hAlign,
                                UTF8ToString(textPtr));
    if (!block) return;
    var m = block.margin, cw = block.width - 2 * m, ch = block.height - 2 * m;
    var x = bx + (hAlign === 0 ? 0 : hAlign === 1 ? (bw - cw) / 2 : bw - cw);
    var y = by + (vAlign <= 0 ? 0 : vAlign === 1 ? (bh - ch) / 2 : bh - ch);
    x = Math.round(x) - m;
    y = Math.round(y) - m;
    if (block.outline)
      WebRender.quad(block.outline, x, y, x + block.width, y + block.height, or, og, ob, oa * a);
    WebRender.quad(block.fill, x, y, x + block.width, y + block.height, r, g, b, a);
  },

  // Drops the text blocks not drawn for a while.
  web_render_end__deps: ['$WebRender'],
  web_render_end: function () {
    WebRender.flush();
    if (WebRender.text.size < 512) return;
    var gl = WebRender.gl, frame = WebRender.frame;
    WebRender.text.forEach(function (b, key) {
      if (frame - b.frame > 60) {
        gl.deleteTexture(b.fill);
        if (b.outline) gl.deleteTexture(b.outline);
        WebRender.text.delete(key);
      }
    });
  },
});

// Sound through Web Audio: clips decode from the data file on first use, voices are buffer
// sources behind their own gain, the effects behind a bus that turns each down a little, then
// all of it through a limiter and one master gain. Browsers start the sound only after a press
// or a key, so the context is resumed at the first of them.
mergeInto(LibraryManager.library, {
  $WebAudio: {
    context: null,
    master: null,
    mix: null,   // {effects, music}: where voices go
    clips: {},   // path -> {buffer, waiting: [start functions]}
    voices: {},  // id -> {source, gain}
    // The desktop's mix: every effect at 0.7 of its volume, the music as it is, and a limiter
    // on the sum, so that effects piling up never clip while one of them alone or the music
    // sounds as loud as before. The limiter is a hard compressor; browsers add a make-up gain
    // of their own after it, which the gain behind it takes back out once measured (`ready`).
    limiter: function (ctx) {
      var limiter = ctx.createDynamicsCompressor();
      limiter.threshold.value = -4;
      limiter.knee.value = 0;
      limiter.ratio.value = 20;
      limiter.attack.value = 0.001;
      limiter.release.value = 0.1;
      return limiter;
    },
    makeMix: function (ctx, out) {
      var limiter = WebAudio.limiter(ctx);
      var level = ctx.createGain();
      limiter.connect(level);
      level.connect(out);
      var effects = ctx.createGain();
      effects.gain.value = 0.7;
      effects.connect(limiter);
      var music = ctx.createGain();
      music.connect(limiter);
      // A quiet steady level through a limiter of the same settings: what comes out over what
      // went in, once the limiter has settled (a tenth of a second or so), is the make-up gain.
      var ready = Promise.resolve();
      var Offline = window.OfflineAudioContext || window.webkitOfflineAudioContext;
      if (Offline && ctx.createConstantSource) {
        var probe = new Offline(1, Math.round(ctx.sampleRate), ctx.sampleRate);
        var steady = probe.createConstantSource();
        steady.offset.value = 0.1;
        var probed = WebAudio.limiter(probe);
        steady.connect(probed);
        probed.connect(probe.destination);
        steady.start(0);
        ready = probe.startRendering().then(function (heard) {
          var made = heard.getChannelData(0)[heard.length - 1] / 0.1;
          if (made > 0.5 && made < 4) level.gain.value = 1 / made;
        }, function () {});
      }
      return {effects: effects, music: music, ready: ready};
    },
    isMusic: function (path) {
      return /(^|\/)music[^\/]*$/.test(path);
    },
    start: function () {
      if (WebAudio.context) return true;
      var Context = window.AudioContext || window.webkitAudioContext;
      if (!Context) return false;
      WebAudio.context = new Context();
      WebAudio.master = WebAudio.context.createGain();
      WebAudio.master.connect(WebAudio.context.destination);
      WebAudio.mix = WebAudio.makeMix(WebAudio.context, WebAudio.master);
      if (typeof WebInput !== 'undefined') {
        WebInput.onGesture = function () {
          if (WebAudio.context.state === 'suspended' && !document.hidden) WebAudio.context.resume();
        };
      }
      // A page in the background stops drawing; its sound stops with it.
      document.addEventListener('visibilitychange', function () {
        if (document.hidden) WebAudio.context.suspend();
        else WebAudio.context.resume();
      });
      return true;
    },
    clip: function (path) {
      var clip = WebAudio.clips[path];
      if (clip) return clip;
      clip = WebAudio.clips[path] = {buffer: null, waiting: []};
      try {
        var bytes = FS.readFile(path);
        WebAudio.context.decodeAudioData(bytes.buffer.slice(bytes.byteOffset,
                                                            bytes.byteOffset + bytes.length),
          function (buffer) {
            clip.buffer = buffer;
            clip.waiting.forEach(function (f) { f(); });
            clip.waiting = [];
          }, function () { clip.waiting = []; });
      } catch (e) {}
      return clip;
    },
    play: function (path, volume, loop, id) {
      if (!WebAudio.start()) return;
      var clip = WebAudio.clip(path);
      var ctx = WebAudio.context;
      var gain = ctx.createGain();
      gain.gain.value = volume;
      gain.connect(WebAudio.isMusic(path) ? WebAudio.mix.music : WebAudio.mix.effects);
      var voice = {source: null, gain: gain, stopped: false};
      if (id) WebAudio.voices[id] = voice;
      var asked = performance.now();
      function go() {
        // A single play that decoded too late to matter is dropped.
        if (voice.stopped || (!loop && performance.now() - asked > 300)) return;
        var source = ctx.createBufferSource();
        source.buffer = clip.buffer;
        source.loop = loop;
        source.connect(gain);
        source.onended = function () {
          gain.disconnect();
          if (id && WebAudio.voices[id] === voice) delete WebAudio.voices[id];
        };
        source.start();
        voice.source = source;
      }
      if (clip.buffer) go(); else clip.waiting.push(go);
    },
  },

  web_audio_start__deps: ['$WebAudio'],
  web_audio_start: function () { return WebAudio.start() ? 1 : 0; },

  web_audio_play__deps: ['$WebAudio'],
  web_audio_play: function (pathPtr, volume, loop, id) {
    WebAudio.play(UTF8ToString(pathPtr), volume, !!loop, id);
  },

  web_audio_voice_volume__deps: ['$WebAudio'],
  web_audio_voice_volume: function (id, volume) {
    var v = WebAudio.voices[id];
    if (v) v.gain.gain.value = volume;
  },

  web_audio_stop__deps: ['$WebAudio'],
  web_audio_stop: function (id) {
    var v = WebAudio.voices[id];
    if (!v) return;
    v.stopped = true;
    if (v.source) { try { v.source.stop(); } catch (e) {} }
    v.gain.disconnect();
    delete WebAudio.voices[id];
  },

  web_audio_master__deps: ['$WebAudio'],
  web_audio_master: function (volume) {
    if (WebAudio.master) WebAudio.master.gain.value = volume;
  },
});

// The browser build's sound mix in Debian's chromium: the game's own clips rendered offline
// through the page's mix. The loudest overlap the kitchen makes, which summed as it is goes
// past full scale, stays below it; the music alone keeps its level.
// Needs build-web/ (scripts/web.sh --build-only). Serves on a free port of 127.0.0.1 (or
// $COALSIDE_WEB_AUDIO_PORT).
import assert from 'node:assert/strict';
import {createReadStream, existsSync, statSync} from 'node:fs';
import {createServer} from 'node:http';
import {dirname, extname, join} from 'node:path';
import {after, before, test} from 'node:test';
import {fileURLToPath} from 'node:url';

import {openPhonePage} from './phone_page.mjs';

const root = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
const site = process.env.COALSIDE_WEB_DIR || join(root, 'build-web');
const types = {'.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm'};

let server, browser, page;

before(async () => {
  assert.ok(existsSync(join(site, 'index.html')), `no ${site}/index.html: run scripts/web.sh --build-only`);
  // The build's files as they are, nothing else.
  server = createServer((req, res) => {
    const path = new URL(req.url, 'http://page').pathname;
    const file = join(site, path === '/' ? 'index.html' : path);
    if (!file.startsWith(site) || !existsSync(file) || !statSync(file).isFile()) {
      return res.writeHead(404).end();
    }
    res.writeHead(200, {'Content-Type': types[extname(file)] || 'application/octet-stream'});
    createReadStream(file).pipe(res);
  });
  await new Promise((resolve) => server.listen(Number(process.env.COALSIDE_WEB_AUDIO_PORT || 0),
                                               '127.0.0.1', resolve));
  ({browser, page} = await openPhonePage(() => {}));
  await page.goto(`http://127.0.0.1:${server.address().port}/`, {waitUntil: 'domcontentloaded'});
  // The clips are there once the data file is in.
  await page.waitForFunction(
      () => typeof FS !== 'undefined' && FS.analyzePath('/assets/audio/music_loop.ogg').exists,
      {timeout: 30000});
});

after(async () => {
  if (browser) await browser.close();
  if (server) {
    server.closeAllConnections();
    server.close();
  }
});

// The peak and the RMS of the clips (name and volume) started together and rendered for a
// second and a half, through the page's mix or summed as they are. The first quarter of a
// second, while the limiter settles once after the page's sound starts, does not count.
const level = (voices, throughMix) => page.evaluate(async (voices, throughMix) => {
  const ctx = new OfflineAudioContext(1, 48000 * 1.5, 48000);
  const into = throughMix ? WebAudio.makeMix(ctx, ctx.destination)
                          : {effects: ctx.destination, music: ctx.destination};
  await into.ready;
  for (const [name, volume] of voices) {
    const bytes = FS.readFile(`/assets/audio/${name}.ogg`);
    const source = ctx.createBufferSource();
    source.buffer = await ctx.decodeAudioData(bytes.slice().buffer);
    source.loop = true;
    const gain = ctx.createGain();
    gain.gain.value = volume;
    source.connect(gain);
    gain.connect(WebAudio.isMusic(`/assets/audio/${name}.ogg`) ? into.music : into.effects);
    source.start(0);
  }
  const samples = (await ctx.startRendering()).getChannelData(0);
  let peak = 0, sum = 0;
  for (let i = 48000 / 4; i < samples.length; ++i) {
    peak = Math.max(peak, Math.abs(samples[i]));
    sum += samples[i] * samples[i];
  }
  return {peak, rms: Math.sqrt(sum / (samples.length - 48000 / 4))};
}, voices, throughMix);

// The music as the gameplay scene plays it.
const music = [['music_loop', 0.6]];
// Every grill place sizzling, both fryers' baskets and a third, the juicer pouring, and every
// one-off sound the counter makes at once, over the music.
const overlap = [
  ...music,
  ...Array(5).fill(['grill_sizzle', 1]), ...Array(3).fill(['frying', 1]),
  ['juicer', 1], ['pouring', 1], ['cooking_chime', 1], ['coins', 1], ['cheer_1', 1],
  ['tray_close', 1], ['button_click', 1], ['pop_up', 1], ['dustbin', 1],
];

test('the loudest overlap stays below full scale and the music keeps its level', async (t) => {
  const summed = (await level(overlap, false)).peak;
  assert.ok(summed > 1, `the overlap summed as it is peaks at ${summed}: not loud enough to test`);
  const mixed = (await level(overlap, true)).peak;
  assert.ok(mixed > 0.3 && mixed < 0.95, `the mixed overlap peaks at ${mixed}`);

  const alone = (await level(music, false)).rms, through = (await level(music, true)).rms;
  assert.ok(Math.abs(through - alone) < 0.05 * alone, `the music's RMS is ${through}, was ${alone}`);
  t.diagnostic(`overlap peak ${summed.toFixed(3)} summed, ${mixed.toFixed(3)} mixed; ` +
               `music RMS ${alone.toFixed(4)} alone, ${through.toFixed(4)} mixed`);
});

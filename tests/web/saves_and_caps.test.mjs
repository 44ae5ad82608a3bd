// The browser build against what a phone meets: a save in local storage that holds odd bytes or
// sits in a full quota, and servers whose answers never end or never say how long they are.
// Needs build-web/ (scripts/web.sh --build-only). Serves on a free port of 127.0.0.1 (or
// $COALSIDE_WEB_TEST_PORT).
import assert from 'node:assert/strict';
import {createReadStream, existsSync, statSync} from 'node:fs';
import {createServer} from 'node:http';
import {dirname, extname, join, normalize} from 'node:path';
import {after, before, describe, test} from 'node:test';
import {fileURLToPath} from 'node:url';

import {openPhonePage, phone} from './phone_page.mjs';

const root = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
const site = process.env.COALSIDE_WEB_DIR || join(root, 'build-web');
let base;
const MB = 1 << 20;

let server, browser, page;
let lines = [];
// Bytes each hostile answer got out before the page let go of it.
const sent = {};
// Whether the server still holds each answer's connection open.
const open = {};

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

async function until(what, check, ms = 20000) {
  const end = Date.now() + ms;
  for (;;) {
    const value = await check();
    if (value) return value;
    if (Date.now() > end) assert.fail(`timed out waiting for ${what}`);
    await sleep(100);
  }
}

const dump = () => page.evaluate(() => JSON.parse(UTF8ToString(Module._coalside_web_dump())));

// Streams `total` bytes (Infinity: for ever) in 64 KB pieces as fast as the page takes them.
function stream(write, name, total, end) {
  const piece = Buffer.alloc(64 * 1024, 'x');
  sent[name] = 0;
  open[name] = true;
  const more = () => {
    while (sent[name] < total) {
      const n = Math.min(piece.length, total - sent[name]);
      sent[name] += n;
      if (!write(n === piece.length ? piece : piece.subarray(0, n))) return;
    }
    end();
  };
  return more;
}

// The game's page and files, an empty page of the same origin, and the hostile answers:
// /endless (chunked, never ends), /undeclared?bytes=N (no length, ends by closing) and
// /declared?bytes=N.
function serve(req, res) {
  const url = new URL(req.url, base);
  const bytes = Number(url.searchParams.get('bytes') || 0);
  const name = url.pathname.slice(1) + (bytes ? `-${bytes}` : '');
  if (url.pathname === '/endless') {
    res.writeHead(200, {'Content-Type': 'text/plain'});
    const more = stream((b) => res.write(b), name, Infinity, () => res.end());
    res.on('drain', more);
    res.on('close', () => { open[name] = false; });
    more();
    return;
  }
  if (url.pathname === '/undeclared') {
    // Taken off the HTTP layer, which would otherwise add a length or chunks.
    const socket = res.socket;
    res.detachSocket(socket);
    socket.write('HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\n' +
                 'Cache-Control: no-store\r\nConnection: close\r\n\r\n');
    const more = stream((b) => socket.write(b), name, bytes, () => socket.end());
    socket.on('drain', more);
    socket.on('error', () => {});
    socket.on('close', () => { open[name] = false; });
    more();
    return;
  }
  if (url.pathname === '/declared') {
    res.writeHead(200, {'Content-Type': 'application/octet-stream', 'Content-Length': bytes});
    const more = stream((b) => res.write(b), name, bytes, () => res.end());
    res.on('drain', more);
    res.on('close', () => { open[name] = false; });
    more();
    return;
  }
  if (url.pathname === '/empty') {
    res.writeHead(200, {'Content-Type': 'text/html'});
    res.end('<!doctype html><title>empty</title>');
    return;
  }
  const file = normalize(join(site, url.pathname === '/' ? 'index.html' : url.pathname));
  if (!file.startsWith(site) || !existsSync(file) || !statSync(file).isFile()) {
    res.writeHead(404);
    res.end();
    return;
  }
  const types = {'.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm'};
  res.writeHead(200, {'Content-Type': types[extname(file)] || 'application/octet-stream'});
  createReadStream(file).pipe(res);
}

before(async () => {
  assert.ok(existsSync(join(site, 'index.html')), `no ${site}/index.html: run scripts/web.sh --build-only`);
  server = createServer(serve);
  await new Promise((resolve, reject) => {
    server.on('error', reject);
    server.listen(Number(process.env.COALSIDE_WEB_TEST_PORT || 0), '127.0.0.1', resolve);
  });
  base = `http://127.0.0.1:${server.address().port}/`;
  ({browser, page} = await openPhonePage((line) => lines.push(line)));
});

after(async () => {
  if (browser) await browser.close();
  if (server) {
    server.closeAllConnections();
    server.close();
  }
});

// Local storage made ready on an empty page of the origin, then the game loaded over it.
async function startWith(prepare) {
  await page.goto(base + 'empty');
  await page.evaluate(prepare);
  lines = [];
  await page.goto(base, {waitUntil: 'domcontentloaded'});
  await until('the game to run', () => page.evaluate(() => typeof Module !== 'undefined' &&
                                                           !!Module._coalside_web_dump).catch(() => false));
  return until('the main menu', async () => {
    const d = await dump().catch(() => null);
    return d?.scene === '1.MainScene' && d;
  }, 30000);
}

describe('the save in the browser', () => {
  test('a value holding a NUL or a tab hides no other key', async () => {
    const d = await startWith(() => {
      localStorage.clear();
      // Read first in any order: its name sorts before the others.
      localStorage.setItem('coalside/!odd', '7\u0000junk');
      localStorage.setItem('coalside/!tab\tkey', '3\t4');
      localStorage.setItem('coalside/Coins', '1234');
      localStorage.setItem('coalside/LevelWon1', '1');
      localStorage.setItem('coalside/LevelStars1', '2');
    });
    assert.equal(d.keys.Coins, 1234);
    assert.equal(d.keys.LevelWon1, 1);
    assert.equal(d.keys.LevelStars1, 2);
    assert.equal(d.keys['!odd'], undefined, 'a value that is not a number is not read as one');
    await until('the odd key in the log', () => lines.some((l) => l.includes('ignoring "!odd"')));
  });

  test('a full quota at start still shows the save, says so once, and saves once there is room', async () => {
    const d = await startWith(() => {
      localStorage.clear();
      localStorage.setItem('coalside/Coins', '1234');
      localStorage.setItem('coalside/LevelWon1', '1');
      // Fill the quota with pieces, then with ever smaller ones, to its last character.
      for (let size = 1 << 20, i = 0; size >= 1; size >>= 1) {
        try {
          for (;; ++i) localStorage.setItem(`filler${i}`, 'f'.repeat(size));
        } catch (e) {}
      }
    });
    assert.equal(d.keys.Coins, 1234);
    assert.equal(d.keys.LevelWon1, 1);
    await until('the full quota in the log', () => lines.some((l) => l.includes('not being saved')));
    const full = lines.filter((l) => l.includes('not being saved'));
    assert.equal(full.length, 1, lines.join('\n'));

    const sound = d.objects.find((o) => o.path === 'Canvas/SoundButton');
    assert.ok(sound, 'the sound button');
    // Tapped again after a while if the button (fading in) took no press; one switch each time.
    const toggle = async () => {
      const before = (await dump()).keys.SoundStatus ?? 1;
      const [x, y] = sound.aim;
      const scale = Math.min(phone.width / 960, phone.height / 640);
      for (let tries = 0; tries < 10; ++tries) {
        await page.touchscreen.tap((phone.width - 960 * scale) / 2 + x * scale,
                                   (phone.height - 640 * scale) / 2 + y * scale);
        for (let wait = 0; wait < 15; ++wait) {
          await sleep(100);
          const now = (await dump()).keys.SoundStatus;
          if (now !== undefined && now !== before) return String(now);
        }
      }
      assert.fail('the sound button never switched');
    };
    // While full the change plays on in memory only.
    const first = await toggle();
    assert.equal(await page.evaluate(() => localStorage.getItem('coalside/SoundStatus')), null);
    await page.evaluate(() => {
      for (let i = 0; localStorage.getItem(`filler${i}`) !== null; ++i) localStorage.removeItem(`filler${i}`);
    });
    const second = await toggle();
    assert.notEqual(first, second);
    assert.equal(await page.evaluate(() => localStorage.getItem('coalside/SoundStatus')), second);
    assert.equal(await page.evaluate(() => localStorage.getItem('coalside/Coins')), '1234');
    assert.equal(lines.filter((l) => l.includes('not being saved')).length, 1, lines.join('\n'));
    await page.evaluate(() => localStorage.clear());
  });
});

describe('HTTP answers in the browser', () => {
  test('an answer stops at its cap whatever the server declares, and memory stays flat', async () => {
    await startWith(() => localStorage.clear());
    const get = async (path, image) => {
      const id = await page.evaluate((u, i) => ccall('coalside_web_http_get', 'number',
                                                     ['string', 'number'], [u, i]), base + path, image ? 1 : 0);
      return JSON.parse(await until(`the answer from ${path}`, () => page.evaluate((n) =>
        UTF8ToString(Module._coalside_web_http_result(n)), id), 60000));
    };
    const heap = async () => (await page.metrics()).JSHeapUsedSize;
    const text = 64 * 1024, picture = 2 * MB;
    const cases = [
      {what: 'an endless chunked text', path: 'endless', image: false, refused: text},
      {what: 'an endless chunked picture', path: 'endless', image: true, refused: picture},
      {what: 'an undeclared 100 MB text', path: `undeclared?bytes=${100 * MB}`, image: false, refused: text},
      {what: 'an undeclared 100 MB picture', path: `undeclared?bytes=${100 * MB}`, image: true, refused: picture},
      {what: 'a declared 100 MB picture', path: `declared?bytes=${100 * MB}`, image: true, refused: picture},
      {what: 'an undeclared text just inside its cap', path: `undeclared?bytes=${text}`, image: false, size: text},
      {what: 'an undeclared text one byte over', path: `undeclared?bytes=${text + 1}`, image: false, refused: text},
      {what: 'an undeclared picture inside its cap', path: `undeclared?bytes=${picture - 100}`, image: true,
       size: picture - 100},
    ];
    const start = await heap();
    for (const c of cases) {
      const got = await get(c.path, c.image);
      if (c.refused) {
        assert.equal(got.networkError, true, `${c.what}: ${JSON.stringify(got)}`);
        assert.equal(got.size, 0, c.what);
        assert.match(got.error, new RegExp(`larger than ${c.refused} bytes`), c.what);
      } else {
        assert.equal(got.networkError, false, `${c.what}: ${JSON.stringify(got)}`);
        assert.equal(got.size, c.size, c.what);
      }
      // The page let go at the cap: the server sees the connection closed long before the
      // answer's end. How much got out first is what the sockets and the browser's pipe
      // hold, which depends on the machine, so it is reported rather than bounded.
      if (c.refused) {
        const name = c.path.replace(/\?bytes=/, '-');
        await until(`the page letting go of ${c.what}`, () => !open[name], 30000);
        console.log(`# ${c.what}: the server got ${(sent[name] / MB).toFixed(1)} MB out`);
        const length = Number(name.split('-')[1] || Infinity);
        if (length > 64 * MB) assert.ok(sent[name] < length, `${c.what}: the whole answer was sent`);
      }
    }
    const grown = (await heap()) - start;
    console.log(`# the page's heap grew ${(grown / MB).toFixed(1)} MB over ${cases.length} answers`);
    assert.ok(grown < 32 * MB, `the page's heap grew ${grown} bytes`);
  });
});

// The browser build in Debian's chromium, driven headless by puppeteer-core as a phone held
// sideways: the page loads with its bar, HTTP goes through fetch, the splash and the main menu
// draw, a link opens in a new tab, touches and the browser's Back go through the menus into a
// level, dishes are cooked and served with one finger, and a won level's progress is still
// there after a reload, and a browser that asks for Spanish gets the game in Spanish. The page
// is also an app: its manifest, the service worker that keeps the build so that it starts and
// plays with the server gone, and a new build that replaces the kept one whole (and a half-updated
// server's, which it does not).
// Needs build-web/ (scripts/web.sh --build-only); served from a copy, which one test
// changes into a new build (the tests run in order, each from where the last one left the page).
import assert from 'node:assert/strict';
import {execFileSync, spawn} from 'node:child_process';
import {cpSync, existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {dirname, join} from 'node:path';
import {after, before, describe, test} from 'node:test';
import {fileURLToPath} from 'node:url';

import {openPhonePage, phone} from './phone_page.mjs';
import {PNG} from './png.mjs';

const root = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
const built = process.env.COALSIDE_WEB_DIR || join(root, 'build-web');
let site;

let server, browser, page, base, port = 0;
const lines = [];

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// Waits until check() returns something truthy; fails naming what was awaited.
async function until(what, check, ms = 15000) {
  const end = Date.now() + ms;
  for (;;) {
    const value = await check();
    if (value) return value;
    if (Date.now() > end) {
      // What the page showed, for the one looking into the failure.
      const shot = join(tmpdir(), 'coalside-web-failure.png');
      await page.screenshot({path: shot}).catch(() => {});
      assert.fail(`timed out waiting for ${what} (the page as it was: ${shot})`);
    }
    await sleep(100);
  }
}

const logged = (text) => until(`"${text}" in the log`, () => lines.some((l) => l.includes(text)));

// The game's own view of itself (scene, saved keys, objects with where to press them).
const dump = () => page.evaluate(() => JSON.parse(UTF8ToString(Module._coalside_web_dump())));
const find = (d, path) => d.objects.find((o) => o.path === path);
const shown = (d, path) => find(d, path)?.active === true;

// Game screen pixels (960 x 640, from the top left) to page points, through the letterbox.
function toPage([x, y]) {
  const scale = Math.min(phone.width / 960, phone.height / 640);
  return {x: (phone.width - 960 * scale) / 2 + x * scale, y: (phone.height - 640 * scale) / 2 + y * scale};
}

async function tap(object) {
  const p = toPage(object.aim);
  await page.touchscreen.tap(p.x, p.y);
}

// One finger down at the first point, along the others, up at the last.
async function drag(...points) {
  const ps = points.map(toPage);
  await page.touchscreen.touchStart(ps[0].x, ps[0].y);
  for (let i = 1; i < ps.length; ++i) {
    for (let k = 1; k <= 8; ++k) {
      const t = k / 8;
      await page.touchscreen.touchMove(ps[i - 1].x + (ps[i].x - ps[i - 1].x) * t,
                                       ps[i - 1].y + (ps[i].y - ps[i - 1].y) * t);
      await sleep(16);
    }
  }
  await page.touchscreen.touchEnd();
  await sleep(100);
}

async function screenshot() {
  return PNG.decode(await page.screenshot({type: 'png'}));
}

// Taps the first of the objects that shows until `done` holds, at most every 1.5 s: buttons
// that slide or fade in take no press until they are in place.
async function tapUntil(paths, what, done, ms = 20000) {
  let last = 0;
  await until(what, async () => {
    const d = await dump();
    if (await done(d)) return true;
    const path = [paths].flat().find((p) => shown(d, p));
    if (path && Date.now() - last > 1500) {
      last = Date.now();
      await tap(find(d, path));
    }
    return false;
  }, ms);
}

// Serves the copy of the site; the same port again after a stop, so the page keeps its origin.
async function serve() {
  server = spawn('python3', ['-m', 'http.server', String(port), '--bind', '127.0.0.1',
                             '--directory', site], {stdio: ['ignore', 'pipe', 'pipe']});
  port = await new Promise((resolve, reject) => {
    server.on('error', reject);
    server.stdout.on('data', (d) => {
      const m = /port (\d+)/.exec(String(d));
      if (m) resolve(Number(m[1]));
    });
  });
  base = `http://127.0.0.1:${port}/`;
}

async function stopServing() {
  const gone = new Promise((r) => server.once('exit', r));
  server.kill();
  await gone;
}

before(async () => {
  assert.ok(existsSync(join(built, 'index.html')), `no ${built}/index.html: run scripts/web.sh --build-only`);
  site = mkdtempSync(join(tmpdir(), 'coalside-site-'));
  cpSync(built, site, {recursive: true});
  await serve();
  ({browser, page} = await openPhonePage((line) => lines.push(line)));
});

after(async () => {
  if (browser) await browser.close();
  if (server) server.kill();
  if (site) rmSync(site, {recursive: true, force: true});
});

const won = () => lines.some((l) => l.includes('Game is in the Winning state'));

// Cooks and serves the order of the next customer waiting at the counter (the first level's
// grilled meat with ketchup), with one finger as a player does. Does nothing once the level
// is won.
async function serveNext() {
  const seated = await until('an order', async () => {
    if (won()) return 'won';
    const d = await dump();
    if (shown(d, 'Canvas/BBQTutorial/GotIt')) await tap(find(d, 'Canvas/BBQTutorial/GotIt'));
    return d.objects.find((o) => {
      const c = o.active && o.components.CharacterController;
      return c && c.customerReachedToTheLocation === true && c.customerGoingHome === false &&
             c.isCustomerServed === false;
    });
  }, 30000);
  if (seated === 'won') return;
  const customerPath = seated.path;
  const trayPath = seated.components.CharacterController.AssociatedTray;
  // The tray takes the names of what it holds; it is the one on its tray point.
  const point = trayPath.slice(0, trayPath.lastIndexOf('/'));
  const trayOn = (d) => d.objects.find((o) => o.path.startsWith(point + '/') &&
                                              o.path.split('/').length === 3);
  let d = await dump();
  assert.deepEqual(trayOn(d).components.TrayManager.arrayOfPopUpOrderList,
                   ['BurnerObject', 'KetchupObject'], 'the first level orders meat with ketchup');
  const meat = d.objects.find((o) => o.active && o.path.startsWith(point + '/') &&
                                     o.components.BBQBakerAndAttacher);
  const place = d.objects.find((o) => /Burner\/Place\d$/.test(o.path) && o.active &&
                                      !d.objects.some((c) => c.path.startsWith(o.path + '/')));
  assert.ok(meat && place, `meat on ${point} and a free place on the grill`);

  await drag(meat.aim, place.aim);
  const grilling = await until('the meat on the grill', async () =>
    (await dump()).objects.find((o) => o.path.startsWith(place.path + '/') &&
                                       o.components.BBQBakerAndAttacher));
  await drag(find(d, 'Kitchen/BBQSection/SauceBowl').aim, trayOn(d).aim);
  const cooked = await until('the meat cooked', async () => {
    const m = find(await dump(), grilling.path);
    return m?.components.BBQBakerAndAttacher.baked === true && m;
  });
  await drag(cooked.aim, trayOn(await dump()).aim);
  await until('the tray to close', async () =>
    trayOn(await dump())?.components.TrayManager.isTrayDone === true);

  // Along the counter to below the customer, then up onto them.
  d = await dump();
  const from = trayOn(d).aim, to = find(d, customerPath).aim;
  await drag(from, [to[0], from[1]], to);
  await until('the customer served', async () => {
    const c = find(await dump(), customerPath);
    return !c || c.components.CharacterController.isCustomerServed === true;
  });
}

describe('the game in a phone browser', () => {
  test('the page loads with a loading bar and draws its first frame', async () => {
    await page.goto(base, {waitUntil: 'domcontentloaded'});
    assert.ok(await page.$('#loading #fill'), 'the loading bar is on the page');
    const line = await until('the first frame', () => lines.find((l) => /First frame presented/.test(l)));
    const ms = Number(/after (\d+) ms/.exec(line)[1]);
    console.log(`# first frame after ${ms} ms`);
    assert.ok(ms > 0);
    await until('the loading bar to go', () => page.$eval('#loading', (e) => e.style.display === 'none'));
    assert.deepEqual(lines.filter((l) => l.startsWith('page error')), []);
  });

  test('the game\'s HTTP client goes through the browser\'s fetch', async () => {
    const get = async (url, image = false) => {
      const id = await page.evaluate((u, i) => ccall('coalside_web_http_get', 'number',
                                                     ['string', 'number'], [u, i]), url, image ? 1 : 0);
      return JSON.parse(await until(`the answer from ${url}`, () => page.evaluate((n) =>
        UTF8ToString(Module._coalside_web_http_result(n)), id)));
    };
    // Over both caps (64 kB of text, 2 MB of picture), whatever the size of the build's own files.
    writeFileSync(join(site, 'large.bin'), Buffer.alloc(3 * 1024 * 1024));
    const cases = [
      {url: base, want: {status: 200, networkError: false, httpError: false, head: '<!doctype html>'}},
      {url: base + 'no-such-file', want: {status: 404, networkError: false, httpError: true, size: 0}},
      {url: base + 'large.bin', want: {networkError: true, size: 0}},
      {url: base + 'large.bin', image: true, want: {networkError: true, size: 0}},
      {url: 'ftp://127.0.0.1/file', want: {networkError: true, size: 0}},
    ];
    for (const c of cases) {
      const got = await get(c.url, c.image);
      for (const [key, value] of Object.entries(c.want)) assert.equal(got[key], value, `${c.url} ${key}`);
    }
  });

  test('the splash and then the main menu draw, in the menu\'s colours', async () => {
    const splash = await screenshot();
    assert.ok(splash.distinctColours() > 50, 'the splash is not blank');
    await until('the main menu', async () => (await dump()).scene === '1.MainScene');
    await until('the banner advert', async () => shown(await dump(), 'TestAds/Banner'));
    const [x, y] = find(await dump(), 'Canvas/PlayButton').aim;
    // Once faded in: the play button is green beside its arrow, the bars beside the 3:2
    // picture black.
    const green = toPage([x - 55, y]);
    // (A screenshot costs the software renderer many frames: one a second.)
    await until('the green play button', async () => {
      await sleep(1000);
      const [r, g, b] = (await screenshot()).at(green.x * 2, green.y * 2);
      return g > 140 && g > r + 40 && g > b + 40;
    });
    const menu = await screenshot();
    assert.ok(menu.distinctColours() > 200, 'the menu is drawn in full');
  });

  test('the scene reaches the screen\'s edges; the corner buttons move out to them', async () => {
    const shot = await screenshot();
    // Beside the 3:2 picture (585 of the 844 points): the street, not black bars.
    const bar = (toPage([0, 0]).x - 4) * 2;
    for (const x of [4, bar, shot.width - bar, shot.width - 5]) {
      const column = new Set();
      for (let y = 20; y < shot.height - 20; y += 20) column.add(shot.at(x, y).join());
      assert.ok(column.size > 4, `the column at x ${x} is drawn (${column.size} colours)`);
    }
    // The rate button sits near the left edge of the screen, the sound button near the right.
    const d = await dump();
    const rate = toPage(find(d, 'Canvas/RateButton').aim);
    const sound = toPage(find(d, 'Canvas/SoundButton').aim);
    assert.ok(rate.x > 0 && rate.x < 80, `rate button at ${rate.x}`);
    assert.ok(sound.x < phone.width && sound.x > phone.width - 80, `sound button at ${sound.x}`);
  });

  test('past the shapes the backdrops are drawn for, the scene still reaches every edge', async () => {
    // A 3:1 phone's sides and a squarer screen than 4:3's top and bottom: the outer lines of
    // pixels show the scene (the outermost part of the backdrop, stretched), not black bars.
    const black = (pixel) => pixel[0] + pixel[1] + pixel[2] === 0;
    const line = (shot, along, at) => Array.from({length: 30}, (_, i) => {
      const t = Math.floor((i + 0.5) * (along === 'y' ? shot.height : shot.width) / 30);
      return along === 'y' ? shot.at(at, t) : shot.at(t, at);
    });
    const edges = {
      sides: (shot) => [line(shot, 'y', 2), line(shot, 'y', shot.width - 3)],
      'top and bottom': (shot) => [line(shot, 'x', 2), line(shot, 'x', shot.height - 3)],
    };
    const shapes = [{width: 1170, height: 390, edge: 'sides'}, {width: 450, height: 390, edge: 'top and bottom'}];
    try {
      for (const {width, height, edge} of shapes) {
        await page.setViewport({...phone, width, height});
        await until(`the ${edge} drawn at ${width} x ${height}`, async () => {
          await sleep(1000);
          const shot = await screenshot();
          return shot.width === width * 2 &&
                 edges[edge](shot).every((pixels) => pixels.filter(black).length <= 3);
        });
      }
    } finally {
      await page.setViewport(phone);
    }
  });

  test('the rate button opens the store\'s page in a new tab, the game stays', async () => {
    // The browser hands a market: link to the system, which a headless one does not have; the
    // page's window.open is watched instead.
    await page.evaluate(() => {
      window.opened = [];
      window.open = (url, target) => (window.opened.push([url, target]), {});
    });
    await tap(find(await dump(), 'Canvas/RateButton'));
    const opened = await until('the link', () => page.evaluate(() => window.opened.length && window.opened));
    assert.deepEqual(opened, [['market://details?id=com.coalside.counter', '_blank']]);
    assert.equal((await dump()).scene, '1.MainScene');
  });

  test('a touch on play reaches the level selection; the phone\'s Back leads back', async () => {
    const toSelection = async () => {
      await tapUntil('Canvas/PlayButton', 'the level selection',
                     (d) => d.scene === '2.SelectionScene');
    };
    await toSelection();
    // The browser's Back (the phone's gesture) is the game's Back key; the page stays.
    await page.goBack();
    await until('the main menu again', async () => (await dump()).scene === '1.MainScene');
    assert.match(page.url(), /^http:\/\/127\.0\.0\.1:\d+\/$/);
    await toSelection();
  });

  const startLevel1 = async () => {
    // The test advert on the way in is closed as a player would.
    await tapUntil(['TestAds/Interstitial/Close', 'Levels/Level1'], 'the level', (d) =>
      d.scene === '3.GamePlayScene' && !shown(d, 'TestAds/Interstitial'), 30000);
    await logged('Game is in the starting state');
    await tapUntil('Canvas/StartingPage/PlayButton', 'the first customer', () =>
      lines.some((l) => l.includes('Sending a new character inside the screen')));
  };

  test('a level starts', startLevel1);

  // Pictures share a few textures, so the kitchen's many sprites draw in a few calls: one per
  // picture would be more than 50.
  test('the kitchen\'s frame draws in a few calls', async () => {
    const draws = await page.evaluate(() => WebRender.draws);
    console.log(`# ${draws} draw calls in a frame of level 1`);
    assert.ok(draws > 0 && draws <= 12, `${draws} draw calls`);
  });

  // A panel zooming in lays its text out at every size it passes; that was the phone's slowest
  // frames. Each case is the sizes a text is drawn at, frame by frame (several in a frame:
  // the same text twice). Played in one go between the game's frames, on texts of its own.
  test('text that changes size is drawn from a few layouts, and exactly once it keeps its size', async () => {
    const cases = [
      {name: 'zooming in past its size and back', laidOutAtMost: 8,
       frames: [[1], [3], [6], [11], [16], [22], [29], [36], [41], [38], [34], [32], [32], [32]]},
      {name: 'zooming out', laidOutAtMost: 2, frames: [[32], [32], [28], [22], [15], [9], [4], [1], [1]]},
      {name: 'the same text at two sizes that stay', laidOutAtMost: 2,
       frames: [[20, 23], [20, 23], [20, 23]]},
    ];
    const results = await page.evaluate((cases) => {
      const font = 0;  // the first font file the game drew with
      const block = WebRender.block, frame = WebRender.frame;
      let laidOut = 0;
      WebRender.block = function (...a) { laidOut++; return block.apply(this, a); };
      try {
        return cases.map(({name, frames}, c) => {
          laidOut = 0;
          WebRender.frame = 1e6 * (c + 1);
          const drawn = frames.map((sizes) => {
            WebRender.frame++;
            WebRender.settling = 0;
            return sizes.map((size) => [size, WebRender.sized(font, size, 1, 2, 0, 1, `zoom ${name}`).size]);
          });
          return {laidOut, drawn};
        });
      } finally {
        WebRender.block = block;
        WebRender.frame = frame;
      }
    }, cases);
    cases.forEach(({name, laidOutAtMost, frames}, c) => {
      const {laidOut, drawn} = results[c];
      assert.ok(laidOut <= laidOutAtMost, `${name}: ${laidOut} layouts for ${frames.length} frames`);
      // Never drawn from a layout more than a quarter smaller than the text.
      for (const [size, from] of drawn.flat())
        assert.ok(from * 1.25 >= size, `${name}: ${size} px drawn from ${from} px (${JSON.stringify(drawn)})`);
      // The last frame's text from its own size's layout, as a text that never moved.
      for (const [size, from] of drawn[drawn.length - 1])
        assert.equal(from, size, `${name}: the kept size is laid out (${JSON.stringify(drawn)})`);
    });
  });

  // Presses 0.33 world units (33 picture pixels) beside the middle of the object `pick` finds
  // and moves the finger up: the object follows the finger, and goes back when let go.
  async function pickUpOffMiddle(what, pick) {
    const item = await until(what, async () => {
      const d = await dump();
      if (shown(d, 'Canvas/BBQTutorial/GotIt')) await tap(find(d, 'Canvas/BBQTutorial/GotIt'));
      return pick(d);
    }, 30000);
    const at = toPage([item.aim[0] + 33, item.aim[1]]);
    await page.touchscreen.touchStart(at.x, at.y);
    for (let k = 1; k <= 8; ++k) {
      await page.touchscreen.touchMove(at.x, at.y - k * 6);
      await sleep(16);
    }
    await sleep(200);
    const held = find(await dump(), item.path);
    await page.touchscreen.touchEnd();
    await sleep(300);
    assert.ok(held && item.aim[1] - held.aim[1] > 40,
              `${what} follows the finger (from ${item.aim} to ${held?.aim})`);
  }

  test('a grill item is picked up by a touch 0.33 units off its middle', async () => {
    await pickUpOffMiddle('raw meat on a tray', (d) => d.objects.find((o) =>
      o.active && o.path.startsWith('TrayPoints/') && o.components.BBQBakerAndAttacher));
  });

  test('a dish is cooked and served with one finger', async () => {
    await serveNext();
    assert.ok(!won(), 'one dish does not win the level');
    // The drags moved the game, not the page: no scroll, no zoom, no long-press menu.
    const state = await page.evaluate(() => {
      const menu = new MouseEvent('contextmenu', {bubbles: true, cancelable: true});
      document.getElementById('canvas').dispatchEvent(menu);
      return {scroll: [window.scrollX, window.scrollY], zoom: window.visualViewport.scale,
              menu: menu.defaultPrevented};
    });
    assert.deepEqual(state, {scroll: [0, 0], zoom: 1, menu: true});
    // The first touch let the sound start; the sizzle and the chimes were decoded and played.
    const sound = await page.evaluate(() => ({
      state: WebAudio.context && WebAudio.context.state,
      decoded: Object.values(WebAudio.clips).filter((c) => c.buffer).length,
    }));
    assert.equal(sound.state, 'running');
    assert.ok(sound.decoded >= 2, `${sound.decoded} sounds decoded`);
  });

  test('the level won, its progress survives a page reload', async () => {
    while (!won()) await serveNext();
    const before = await until('the progress saved', async () => {
      const keys = (await dump()).keys;
      return Object.keys(keys).length >= 3 && keys;
    });
    lines.length = 0;
    await page.reload({waitUntil: 'domcontentloaded'});
    await logged('First frame presented');
    assert.deepEqual((await dump()).keys, before);
  });

  test('the manifest names the app, how it opens and its icons', async () => {
    const manifest = await page.evaluate(async () => {
      const link = document.querySelector('link[rel=manifest]');
      return (await fetch(link.href)).json();
    });
    assert.equal(manifest.name, 'Coalside Counter');
    assert.equal(manifest.short_name, 'Coalside');
    assert.equal(manifest.display, 'fullscreen');
    assert.equal(manifest.orientation, 'landscape');
    assert.match(manifest.theme_color, /^#[0-9a-f]{6}$/i);
    assert.match(manifest.background_color, /^#[0-9a-f]{6}$/i);
    const icons = manifest.icons.map((i) => `${i.sizes} ${i.purpose}`).sort();
    assert.deepEqual(icons, ['192x192 any', '512x512 any', '512x512 maskable']);
    for (const icon of manifest.icons) {
      // A PNG whose header says the size the manifest gives.
      const png = readFileSync(join(site, icon.src));
      const size = `${png.readUInt32BE(16)}x${png.readUInt32BE(20)}`;
      assert.equal(size, icon.sizes, icon.src);
    }
  });

  // The build's cache in the page: its name and what each file in it holds.
  const kept = () => page.evaluate(async () => {
    const names = (await caches.keys()).filter((k) => k.startsWith('coalside-'));
    const files = {};
    for (const name of names) {
      const cache = await caches.open(name);
      for (const request of await cache.keys())
        files[new URL(request.url).pathname] = (await (await cache.match(request)).arrayBuffer()).byteLength;
    }
    return {names, files, controlled: !!navigator.serviceWorker.controller};
  });
  const onDisk = (path) => readFileSync(join(site, path === '/' ? 'index.html' : path)).length;

  test('the service worker controls the page and keeps the whole build', async () => {
    await page.evaluate(() => navigator.serviceWorker.ready);
    const k = await until('the page controlled', async () => {
      const got = await kept();
      return got.controlled && got.names.length === 1 && got;
    });
    const want = ['/icons/icon-192.png', '/icons/icon-512.png', '/icons/icon-maskable-512.png',
                  '/index.data', '/index.html', '/index.js', '/index.wasm', '/manifest.webmanifest'];
    assert.deepEqual(Object.keys(k.files).sort(), want);
    for (const [path, size] of Object.entries(k.files)) assert.equal(size, onDisk(path), path);
  });

  test('with the server gone, the page reloads, reaches level 1 and serves a dish by touch', async () => {
    await stopServing();
    try {
      lines.length = 0;
      await page.reload({waitUntil: 'domcontentloaded'});
      await logged('First frame presented');
      await tapUntil('Canvas/PlayButton', 'the level selection', (d) => d.scene === '2.SelectionScene',
                     30000);
      await startLevel1();
      await serveNext();
    } finally {
      await serve();
    }
  });

  // A new build: another page, listed again (a new hash).
  const stampAgain = (content) => {
    const html = readFileSync(join(site, 'index.html'), 'utf8').replace(/\n<meta name="build"[^>]*>/, '');
    writeFileSync(join(site, 'index.html'), html.replace('<head>', `<head>\n<meta name="build" content="${content}">`));
    execFileSync('cmake', [`-DSITE=${site}`, `-DWEB_DIR=${join(root, 'src/platform/backend/web')}`,
                           '-P', join(root, 'src/platform/backend/web/stamp_build.cmake')]);
  };
  // Starts the page again and waits for the worker's answer to its look for a newer build.
  const startAndLook = async (answer) => {
    lines.length = 0;
    await page.reload({waitUntil: 'domcontentloaded'});
    await logged('First frame presented');
    await logged(answer);
  };

  test('a new build served replaces the kept one whole, never a mix', async () => {
    const old = (await kept()).names[0];
    // The server caught halfway through an update: its list names a page it does not hold yet.
    stampAgain('half');
    writeFileSync(join(site, 'index.html'), readFileSync(join(site, 'index.html'), 'utf8') + ' ');
    await startAndLook('No new build kept (index.html is not the one build');
    assert.deepEqual((await kept()).names, [old], 'the old build stays, whole');
    // The update finished: the page that started still runs the build it had; the new one comes
    // in whole beside it, takes over and the old one goes.
    stampAgain('next');
    await startAndLook('A new build is kept for the next start');
    const k = await kept();
    assert.equal(k.names.length, 1);
    assert.notEqual(k.names[0], old);
    const want = JSON.parse(readFileSync(join(site, 'build.json'), 'utf8')).files.map((f) => '/' + f.path);
    assert.deepEqual(Object.keys(k.files).sort(), want.sort());
    for (const [path, size] of Object.entries(k.files)) assert.equal(size, onDisk(path), path);
    lines.length = 0;
    await page.reload({waitUntil: 'domcontentloaded'});
    await logged('First frame presented');
    assert.equal(await page.$eval('meta[name=build]', (m) => m.content), 'next');
  });

  async function playLevel(n) {
    lines.length = 0;
    await page.reload({waitUntil: 'domcontentloaded'});
    await logged('First frame presented');
    await tapUntil('Canvas/PlayButton', 'the level selection', (d) => d.scene === '2.SelectionScene',
                   30000);
    await tapUntil(['TestAds/Interstitial/Close', `Levels/Level${n}`], `level ${n}`, (d) =>
      d.scene === '3.GamePlayScene' && !shown(d, 'TestAds/Interstitial'), 30000);
    await tapUntil('Canvas/StartingPage/PlayButton', 'the first customer', () =>
      lines.some((l) => l.includes('Sending a new character inside the screen')));
    const skip = (d) => d.objects.find((o) => o.active && /Tutorial\/.*Skip$/.test(o.path))?.path;
    await until('the tutorial skipped', async () => {
      const d = await dump();
      const path = skip(d);
      if (!path) return true;
      await tap(find(d, path));
      await sleep(500);
      return false;
    });
  }

  test('a glass is picked up by a touch 0.33 units off its middle', async () => {
    // Every level open, through the saved key the shop's boost writes.
    await page.evaluate(() => {
      const coins = Object.keys(localStorage).find((k) => k.endsWith('Coins'));
      localStorage.setItem(coins.slice(0, -'Coins'.length) + 'unlockAllLevels', '1');
    });
    // Level 10 opens the juice bar: a juice order puts its glass on the tray.
    await playLevel(10);
    // The glass comes off its tray once the fruit and the ice are in it.
    const glass = await until('a glass on a tray', async () => (await dump()).objects.find((o) =>
      o.active && o.path.startsWith('TrayPoints/') && o.components.GlassItemHandler), 30000);
    // The tray takes the names of what it holds: it is the one on its tray point.
    const point = glass.path.split('/').slice(0, 2).join('/');
    const trayOn = (dd) => dd.objects.find((o) => o.path.startsWith(point + '/') &&
                                                  o.path.split('/').length === 3);
    const d = await dump();
    const wants = trayOn(d).components.TrayManager.arrayOfPopUpOrderList.join(' ');
    for (const source of d.objects.filter((o) => o.active &&
         /^Kitchen\/JuiceSection\/(\w+Crate|IceBucket)$/.test(o.path))) {
      const name = source.path.split('/').pop().replace(/Crate|Bucket/, '');
      if (wants.includes(name)) await drag(source.aim, trayOn(await dump()).aim);
    }
    await pickUpOffMiddle('a glass with its fruit and ice', (dd) => dd.objects.find((o) =>
      o.active && o.path.startsWith(point + '/') && o.components.GlassItemHandler));
  });

  test('a fries portion is picked up by a touch 0.33 units off its middle', async () => {
    // Level 6 opens the fries counter: a tap on the machine fries a portion.
    await playLevel(6);
    await until('a portion frying', async () => {
      const d = await dump();
      if (d.objects.some((o) => o.active && o.components.BakeAndAttacherScript)) return true;
      const maker = d.objects.find((o) => o.active && /FriesMaker$/.test(o.path));
      if (maker) await tap(maker);
      await sleep(1000);
      return false;
    }, 30000);
    await pickUpOffMiddle('a fried portion', (d) => d.objects.find((o) =>
      o.active && o.components.BakeAndAttacherScript && o.tag === 'Cooked'));
  });

  // The level's clock makes a new text block every second; each next value is laid out between
  // frames once the clock has counted one step, so no frame of play lays a clock value out.
  test('a counting clock\'s next value is laid out between frames, not in one', async () => {
    const next = await page.evaluate(() => [
      ['3:24', '3:23'], ['3:01', '3:00'], ['0:01', '0:00'], ['14', '15'], ['x120', 'x125'],
      ['Level', 'Time'], ['3:23', '3:23'], ['1', '0'], ['09', '10'], ['2 of 5', '3 of 5'],
    ].map(([a, b]) => WebRender.nextOf(a, b)));
    assert.deepEqual(next, ['3:22', '2:59', null, '16', 'x130', null, null, null, null, null]);

    // A level of its own, its clock running from its start (level 1's is the tutorial's).
    await playLevel(7);
    await page.evaluate(() => {
      const block = WebRender.block, ahead = WebRender.layOutAhead;
      const seen = window.clockLaidOut = [];
      let between = false;
      WebRender.layOutAhead = function (...a) {
        between = true;
        try { return ahead.apply(this, a); } finally { between = false; }
      };
      WebRender.block = function (...a) {
        if (/^\d+:\d\d$/.test(a[7])) seen.push([a[7], between]);
        return block.apply(this, a);
      };
      window.clockUnwatched = () => {
        WebRender.block = block;
        WebRender.layOutAhead = ahead;
        return seen;
      };
    });
    await until('seven clock values laid out', () =>
      page.evaluate(() => window.clockLaidOut.length >= 7), 30000);
    const laidOut = await page.evaluate(() => window.clockUnwatched());
    const aheadOf = laidOut.filter(([, b]) => b).map(([t]) => t);
    const inFrames = laidOut.filter(([, b]) => !b).map(([t]) => t);
    assert.ok(aheadOf.length >= 5, `clock values laid out ahead: ${aheadOf}`);
    // A page too busy to lay a value out within the second may miss one now and then.
    assert.ok(inFrames.length <= 2, `clock values laid out in a frame: ${inFrames}`);
  });

  test('a browser that asks for Spanish shows the game in Spanish', async () => {
    // A page of its own; the helpers act on it from here on.
    page = await browser.newPage();
    await page.setViewport(phone);
    page.on('console', (m) => lines.push(m.text()));
    await page.evaluateOnNewDocument(() =>
      Object.defineProperty(navigator, 'language', {get: () => 'es-ES'}));
    await page.goto(base, {waitUntil: 'domcontentloaded'});
    await until('the main menu', async () =>
      (await dump().catch(() => ({}))).scene === '1.MainScene', 30000);
    await tapUntil('Canvas/SettingsButton', 'the settings', (d) => shown(d, 'Canvas/Settings/Page'));
    const d = await dump();
    assert.equal(find(d, 'Canvas/Settings/Page/Panel/Title').text, 'Ajustes');
    assert.equal(find(d, 'Canvas/Settings/Page/Panel/Language/Choice/Label').text,
                 'Automático: Español');
  });
});

// The browser build in Debian's chromium, driven headless by puppeteer-core as a phone held
// sideways: the page loads with its bar, HTTP goes through fetch, the splash and the main menu
// draw, a link opens in a new tab, touches and the browser's Back go through the menus into a
// level, dishes are cooked and served with one finger, a won level's progress is still there
// after a reload, and a browser that asks for Spanish gets the game in Spanish.
// Needs build-web/ (scripts/web.sh --build-only).
import assert from 'node:assert/strict';
import {spawn} from 'node:child_process';
import {existsSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {dirname, join} from 'node:path';
import {after, before, describe, test} from 'node:test';
import {fileURLToPath} from 'node:url';

import {openPhonePage, phone} from './phone_page.mjs';
import {PNG} from './png.mjs';

const root = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
const site = process.env.COALSIDE_WEB_DIR || join(root, 'build-web');

let server, browser, page, base;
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

before(async () => {
  assert.ok(existsSync(join(site, 'index.html')), `no ${site}/index.html: run scripts/web.sh --build-only`);
  // Any free port, unless COALSIDE_WEB_PORT names one (a shared machine may hand out ports).
  server = spawn('python3', ['-m', 'http.server', process.env.COALSIDE_WEB_PORT || '0', '--bind', '127.0.0.1',
                             '--directory', site],
                 {stdio: ['ignore', 'pipe', 'pipe']});
  const port = await new Promise((resolve, reject) => {
    server.on('error', reject);
    server.stdout.on('data', (d) => {
      const m = /port (\d+)/.exec(String(d));
      if (m) resolve(m[1]);
    });
  });
  base = `http://127.0.0.1:${port}/`;
  ({browser, page} = await openPhonePage((line) => lines.push(line)));
});

after(async () => {
  if (browser) await browser.close();
  if (server) server.kill();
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
    const cases = [
      {url: base, want: {status: 200, networkError: false, httpError: false, head: '<!doctype html>'}},
      {url: base + 'no-such-file', want: {status: 404, networkError: false, httpError: true, size: 0}},
      // A text answer is capped at 64 kB; the data file is megabytes.
      {url: base + 'index.data', want: {networkError: true, size: 0}},
      {url: base + 'index.data', image: true, want: {networkError: true, size: 0}},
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
    assert.deepEqual(menu.at(20, 300), [0, 0, 0], 'letterbox bar at the left');
    assert.deepEqual(menu.at(menu.width - 20, 300), [0, 0, 0], 'letterbox bar at the right');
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

  test('a level starts', async () => {
    // The test advert on the way in is closed as a player would.
    await tapUntil(['TestAds/Interstitial/Close', 'Levels/Level1'], 'the level', (d) =>
      d.scene === '3.GamePlayScene' && !shown(d, 'TestAds/Interstitial'), 30000);
    await logged('Game is in the starting state');
    await tapUntil('Canvas/StartingPage/PlayButton', 'the first customer', () =>
      lines.some((l) => l.includes('Sending a new character inside the screen')));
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

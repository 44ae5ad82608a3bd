// A phone's speed: the autoplay bot plays level 20 in Debian's chromium as a phone held
// sideways (844 x 390 at density 2) with the CPU slowed 4x (the DevTools protocol's CPU
// throttling), and the main thread's time per frame (median, p95) and the intervals between
// frames are reported.
//   scripts/web.sh --bench && node bench/web/frames.mjs [--seconds S] [--slowdown N] [--port P]
//     [--density D] [--no-draw] [--site DIR] [--why] [--trace FILE]
// --density sets the screen's pixels per point (2 by default): the software rasteriser's work
// grows with the pixels, a phone's GPU takes them off the main thread. --no-draw skips the
// frame's draw calls (its one upload, texture binds and draws) to show what they cost. --site
// plays another bench build (an earlier one, for runs in turns). --why notes per frame what the
// page did beside the game's step (text laid out ahead between frames counted apart) and
// compares the slowest 5 % of frames with the rest; --trace
// writes chromium's trace of the run (garbage collection, GPU work) for DevTools.
// The bench page is its own build (build-web-bench/, with the bot able to wait for the page's
// frames) and gets its command line written into a copy of its index.html; the shipped page
// keeps ignoring anything in its address. Needs tests/web's packages.
import {spawn} from 'node:child_process';
import {cpSync, existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync} from 'node:fs';
import {createRequire} from 'node:module';
import {tmpdir} from 'node:os';
import {dirname, join} from 'node:path';
import {fileURLToPath} from 'node:url';

const root = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
const puppeteer = createRequire(join(root, 'tests/web/package.json'))('puppeteer-core');
const arg = (name, fallback) => {
  const i = process.argv.indexOf(name);
  return i > 0 ? process.argv[i + 1] : fallback;
};
const seconds = Number(arg('--seconds', 90));
const slowdown = Number(arg('--slowdown', 4));
const port = Number(arg('--port', 18114));
const density = Number(arg('--density', 2));
const noDraw = process.argv.includes('--no-draw');
const why = process.argv.includes('--why');
const traceFile = arg('--trace', null);

const built = arg('--site', join(root, 'build-web-bench'));
if (!existsSync(join(built, 'index.html'))) {
  console.error(`no ${built}/index.html: run scripts/web.sh --bench`);
  process.exit(2);
}
const site = mkdtempSync(join(tmpdir(), 'coalside-bench-'));
cpSync(built, site, {recursive: true});
const page0 = join(site, 'index.html');
const html = readFileSync(page0, 'utf8');
const args = "arguments: ['--assets', '/assets']";
if (!html.includes(args)) throw new Error('the page\'s command line is not where it was');
writeFileSync(page0, html.replace(args, "arguments: ['--assets', '/assets', '--level', '20', '--autoplay']"));

const server = spawn('python3', ['-m', 'http.server', String(port), '--bind', '127.0.0.1',
                                 '--directory', site], {stdio: ['ignore', 'pipe', 'ignore']});
await new Promise((r) => server.stdout.on('data', (d) => /port/.test(String(d)) && r()));
const browser = await puppeteer.launch({executablePath: '/usr/bin/chromium', headless: true,
                                        args: ['--no-sandbox', '--enable-unsafe-swiftshader']});
try {
  const page = await browser.newPage();
  await page.setViewport({width: 844, height: 390, deviceScaleFactor: density, isMobile: true,
                          hasTouch: true, isLandscape: true});
  const lines = [];
  page.on('console', (m) => lines.push(m.text()));
  const cdp = await page.createCDPSession();
  await cdp.send('Emulation.setCPUThrottlingRate', {rate: slowdown});
  await page.goto(`http://127.0.0.1:${port}/`);
  if (why) {
    // Each frame notes what the page did in it beside the game's own step: text laid out,
    // pictures put on the GPU, pixels sent up, the draw's submission, and its time on each.
    await page.evaluate(() => {
      const n = {texts: 0, textMs: 0, ahead: 0, pictures: 0, pictureMs: 0, puts: 0, putPx: 0,
                 flushMs: 0, drops: 0, verts: 0, laidOut: []};
      // Text laid out ahead, between frames, is counted apart.
      let between = false;
      const timed = (name, count, ms, after) => {
        const f = WebRender[name];
        WebRender[name] = function (...a) {
          if (between) return f.apply(this, a);
          const t = performance.now();
          const r = f.apply(this, a);
          if (ms) n[ms] += performance.now() - t;
          if (count) n[count]++;
          if (after) after(a);
          return r;
        };
      };
      const ahead = WebRender.layOutAhead;
      WebRender.layOutAhead = function (...a) {
        between = true;
        try { return ahead.apply(this, a); } finally { between = false; }
      };
      const block = WebRender.block;
      WebRender.block = function (...a) {
        if (between) { n.ahead++; return block.apply(this, a); }
        const t = performance.now();
        const r = block.apply(this, a);
        n.textMs += performance.now() - t;
        n.texts++;
        n.laidOut.push(`${a[7]} (${a[2]} px)`);
        return r;
      };
      timed('picture', 'pictures', 'pictureMs');
      timed('put', 'puts', null, (a) => { n.putPx += (a[1] + 4) * (a[2] + 4); });
      timed('clearText', 'drops', null);
      const flush = WebRender.flush;
      WebRender.flush = function () {
        n.verts += WebRender.used / 8;
        const t = performance.now();
        flush();
        n.flushMs += performance.now() - t;
      };
      Module.benchNote = () => {
        const out = {...n};
        for (const k in n) n[k] = 0;
        n.laidOut = [];
        return out;
      };
    });
  }
  if (noDraw) {
    await page.evaluate(() => {
      WebRender.flush = () => {
        WebRender.used = 0;
        WebRender.runCount = 0;
        WebRender.wholeCanvas = false;
      };
    });
  }
  if (traceFile) {
    await page.tracing.start({path: traceFile, categories: [
      'devtools.timeline', 'v8', 'disabled-by-default-v8.gc', 'blink.user_timing', 'gpu',
      'disabled-by-default-devtools.timeline', 'disabled-by-default-v8.cpu_profiler']});
  }
  const end = Date.now() + seconds * 1000;
  const draws = [];  // the draw calls of a frame, once a second
  while (Date.now() < end) {
    await new Promise((r) => setTimeout(r, 1000));
    const n = await page.evaluate(() => WebRender.draws);
    if (n !== undefined) draws.push(n);
    if (await page.evaluate(() => Module.benchDone === true)) break;
  }
  if (traceFile) await page.tracing.stop();
  // The page writes its log between frames: the bot's report comes a moment after the end.
  for (let i = 0; i < 50 && !lines.some((l) => l.startsWith('autoplay:')); i++) {
    if (!(await page.evaluate(() => Module.benchDone === true))) break;
    await new Promise((r) => setTimeout(r, 100));
  }
  const frames = await page.evaluate(() => Module.benchFrames || []);
  const report = lines.filter((l) => l.startsWith('autoplay:'));
  // The first second is the start (pictures going to the GPU); the rest is play.
  const play = frames.filter(([at]) => at - frames[0][0] > 1000);
  const pick = (xs, q) => xs[Math.min(xs.length - 1, Math.floor(q * xs.length))];
  const busy = play.map(([, b]) => b).sort((a, b) => a - b);
  const gaps = play.slice(1).map(([at], i) => at - play[i][0]).sort((a, b) => a - b);
  const ms = (x) => `${x.toFixed(2)} ms`;
  console.log(`level 20 by the autoplay bot, 844 x 390 x ${density}${noDraw ? ', no draw calls' : ''}, ` +
              `CPU slowed ${slowdown}x, ` +
              `${play.length} frames after the first second`);
  console.log(`main thread per frame: median ${ms(pick(busy, 0.5))}, p95 ${ms(pick(busy, 0.95))}, ` +
              `max ${ms(busy[busy.length - 1])}`);
  console.log(`frame interval: median ${ms(pick(gaps, 0.5))}, p95 ${ms(pick(gaps, 0.95))}, ` +
              `max ${ms(gaps[gaps.length - 1])}`);
  if (draws.length) {
    draws.sort((a, b) => a - b);
    console.log(`draw calls per frame: median ${pick(draws, 0.5)}, max ${draws[draws.length - 1]}`);
  }
  if (why) {
    // The slowest twentieth of the frames against the rest: what they did more of.
    const cut = pick(busy, 0.95);
    const sum = (fs) => {
      const out = {frames: fs.length, ms: 0};
      for (const [, b, note] of fs) {
        out.ms += b;
        for (const k in note) if (k !== 'laidOut') out[k] = (out[k] || 0) + note[k];
      }
      for (const k in out) if (k !== 'frames') out[k] = +(out[k] / fs.length).toFixed(3);
      return out;
    };
    console.log(`slowest 5 %, per frame: ${JSON.stringify(sum(play.filter(([, b]) => b >= cut)))}`);
    console.log(`the rest, per frame:    ${JSON.stringify(sum(play.filter(([, b]) => b < cut)))}`);
    const quiet = play.filter(([, , note]) => note.texts === 0 && note.pictures === 0)
                      .map(([, b]) => b).sort((a, b) => a - b);
    console.log(`frames that laid out no text and put no picture up (${quiet.length}): ` +
                `median ${ms(pick(quiet, 0.5))}, p95 ${ms(pick(quiet, 0.95))}`);
    // What the page logged (each line costs the page a console message).
    const said = new Map();
    for (const l of lines) {
      const shape = l.replace(/[0-9.]+/g, '#').slice(0, 80);
      said.set(shape, (said.get(shape) || 0) + 1);
    }
    console.log(`${lines.length} console lines, the most frequent:`);
    for (const [l, c] of [...said].sort((a, b) => b[1] - a[1]).slice(0, 6)) console.log(`  ${c} ${l}`);
    const worst = [...play].sort((a, b) => b[1] - a[1]).slice(0, 12);
    for (const [at, b, note] of worst) console.log(`  ${(at / 1000).toFixed(2)} s ${ms(b)}`, JSON.stringify(note));
  }
  console.log(report.length ? report.join('\n') : 'the level had not ended');
} finally {
  await browser.close();
  server.kill();
  rmSync(site, {recursive: true, force: true});
}

// The browser build's download and start, measured: the compressed size of every file the page
// loads, and the time to the first frame (from the browser starting to load the page, as the
// game logs it) over several cold loads from a local server, in Debian's chromium.
//   node bench/web/start.mjs [--runs N] [--screenshot FILE] [--port P]
// FILE gets the main menu on a phone held sideways. Needs build-web/ and tests/web's packages.
import {spawn} from 'node:child_process';
import {readFileSync, readdirSync} from 'node:fs';
import {createRequire} from 'node:module';
import {dirname, join} from 'node:path';
import {fileURLToPath} from 'node:url';
import {gzipSync} from 'node:zlib';

const root = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
const puppeteer = createRequire(join(root, 'tests/web/package.json'))('puppeteer-core');
const site = join(root, 'build-web');
const arg = (name, fallback) => {
  const i = process.argv.indexOf(name);
  return i > 0 ? process.argv[i + 1] : fallback;
};
const runs = Number(arg('--runs', 7));
const shot = arg('--screenshot', null);
const port0 = arg('--port', '18117');

let total = 0;
for (const file of readdirSync(site).filter((f) => f.startsWith('index.'))) {
  const size = gzipSync(readFileSync(join(site, file)), {level: 9}).length;
  total += size;
  console.log(`${file.padEnd(12)} ${(size / 1e6).toFixed(2)} MB compressed`);
}
console.log(`${'download'.padEnd(12)} ${(total / 1e6).toFixed(2)} MB compressed`);

const server = spawn('python3', ['-m', 'http.server', port0, '--bind', '127.0.0.1', '--directory', site],
                     {stdio: ['ignore', 'pipe', 'ignore']});
const port = await new Promise((r) => server.stdout.on('data', (d) => {
  const m = /port (\d+)/.exec(String(d));
  if (m) r(m[1]);
}));
const browser = await puppeteer.launch({executablePath: '/usr/bin/chromium', headless: true,
                                        args: ['--no-sandbox', '--enable-unsafe-swiftshader']});
const times = [];
for (let i = 0; i < runs; ++i) {
  // A fresh profile each time: nothing comes from the cache.
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({width: 844, height: 390, deviceScaleFactor: 2, isMobile: true, hasTouch: true});
  const first = new Promise((r) => page.on('console', (m) => {
    const hit = /First frame presented after (\d+) ms/.exec(m.text());
    if (hit) r(Number(hit[1]));
  }));
  await page.goto(`http://127.0.0.1:${port}/`);
  times.push(await first);
  if (shot && i === runs - 1) {
    await new Promise((r) => setTimeout(r, 7000));
    await page.screenshot({path: shot});
  }
  await context.close();
}
await browser.close();
server.kill();
times.sort((a, b) => a - b);
console.log(`first frame  median ${times[times.length >> 1]} ms, best ${times[0]} ms, worst ` +
            `${times[times.length - 1]} ms over ${runs} cold loads`);

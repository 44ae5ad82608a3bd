// The phone the browser tests hold: Debian's chromium, headless, with one page the size of a
// phone held sideways (its picture is letterboxed at the sides).
import puppeteer from 'puppeteer-core';

export const phone = {width: 844, height: 390, deviceScaleFactor: 2, isMobile: true, hasTouch: true,
                      isLandscape: true};

// Every console line and page error of the page goes to onLine.
export async function openPhonePage(onLine) {
  const browser = await puppeteer.launch({
    executablePath: process.env.COALSIDE_CHROMIUM || '/usr/bin/chromium',
    headless: true,
    // Root in CI has no sandbox; WebGL runs on the software rasteriser.
    args: ['--no-sandbox', '--enable-unsafe-swiftshader'],
  });
  const page = await browser.newPage();
  await page.setViewport(phone);
  page.on('console', (m) => onLine(m.text()));
  page.on('pageerror', (e) => onLine(`page error: ${e.message}`));
  return {browser, page};
}

// How long the page takes to show the options window (its first frame on
// the canvas), from the start of the navigation, loaded from the local
// server: the median of several fresh loads (the browser's cache off).
//   node load_time.js URL [RUNS]
const puppeteer = require('puppeteer-core');

(async () => {
  const url = process.argv[2];
  const runs = Number(process.argv[3] || 5);
  const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args: ['--no-sandbox'],
  });
  const times = [];
  for (let k = 0; k < runs; k++) {
    const page = await browser.newPage();
    await page.setCacheEnabled(false);
    await page.evaluateOnNewDocument(() => {
      const t = setInterval(() => {
        if (window.zornaFrames > 0) {
          window.zornaFirstFrame = performance.now();
          clearInterval(t);
        }
      }, 1);
    });
    await page.goto(url);
    await page.waitForFunction(() => window.zornaFirstFrame !== undefined, { timeout: 20000 });
    times.push(await page.evaluate(() => window.zornaFirstFrame));
    await page.close();
  }
  await browser.close();
  times.sort((a, b) => a - b);
  console.log(JSON.stringify({ median_ms: Math.round(times[times.length >> 1]), runs: times.map(Math.round) }));
})();

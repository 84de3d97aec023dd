// How long the page takes to show the options window (its first frame),
// from the start of the navigation, and how many bytes it transferred by
// then: the median of several first visits (each in a fresh browser
// context: no cache, no service worker). --slow emulates a 10 Mbit/s link
// with 100 ms of latency.
//   node load_time.js URL [RUNS] [--slow]
const puppeteer = require('puppeteer-core');

(async () => {
  const args = process.argv.slice(2);
  const slow = args.includes('--slow');
  const [url, runsArg] = args.filter((a) => a !== '--slow');
  const runs = Number(runsArg || 5);
  const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args: process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : [],
  });
  const times = [];
  const bytes = [];
  for (let k = 0; k < runs; k++) {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.setCacheEnabled(false);
    if (slow) await page.emulateNetworkConditions({ download: 10e6 / 8, upload: 10e6 / 8, latency: 100 });
    await page.evaluateOnNewDocument(() => {
      const t = setInterval(() => {
        if (window.zornaFrames > 0) {
          window.zornaFirstFrame = performance.now();
          window.zornaTransferred = performance.getEntriesByType('navigation')
            .concat(performance.getEntriesByType('resource')).reduce((n, e) => n + e.transferSize, 0);
          clearInterval(t);
        }
      }, 1);
    });
    await page.goto(url);
    await page.waitForFunction(() => window.zornaFirstFrame !== undefined, { timeout: 30000 });
    times.push(await page.evaluate(() => window.zornaFirstFrame));
    bytes.push(await page.evaluate(() => window.zornaTransferred));
    await context.close();
  }
  await browser.close();
  const median = (list) => [...list].sort((a, b) => a - b)[list.length >> 1];
  console.log(JSON.stringify({ median_ms: Math.round(median(times)), runs: times.map(Math.round), bytes: median(bytes) }));
})();

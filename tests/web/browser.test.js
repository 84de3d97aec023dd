// The magazine in a real browser (Debian's chromium, headless), served by
// `make web-serve`. scripts/ci-web.sh starts the server and makes the
// native runner's shots and trace first:
//
//   ZORNA_WEB_URL     the page (default http://127.0.0.1:8642/)
//   ZORNA_WEB_SITE    the folder served (for the file:// card)
//   ZORNA_WEB_SHOTS   the native shots of pixels.txt and addresses.txt
//   ZORNA_WEB_TRACE   the native trace of replay.txt
//   CHROMIUM          the browser (default /usr/bin/chromium)
//
// Every page opens in a browser context of its own: no cache, storage or
// service worker of one test reaches another.
const { test, after } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const http = require('node:http');
const path = require('node:path');
const zlib = require('node:zlib');
const puppeteer = require('puppeteer-core');

const base = process.env.ZORNA_WEB_URL || 'http://127.0.0.1:8642/';
const site = process.env.ZORNA_WEB_SITE;
const shots = process.env.ZORNA_WEB_SHOTS;
const nativeTrace = process.env.ZORNA_WEB_TRACE;
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

let browser = null;
async function launch() {
  if (!browser) {
    const args = ['--window-size=1024,768', '--force-color-profile=srgb'];
    // Chromium's sandbox does not run as root.
    if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
    browser = await puppeteer.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: true, args });
  }
  return browser;
}
after(async () => {
  if (browser) await browser.close();
});

// A page of the magazine in a fresh context, with every console error and
// warning and page error kept; ready once it shows its first frame (or,
// headless, ends). address: what follows index.html (a query, a '#').
async function open(address = '', { routes = {}, ready = () => window.zornaFrames > 0, viewport, before } = {}) {
  const context = await (await launch()).createBrowserContext();
  const page = await context.newPage();
  await page.setViewport(viewport || { width: 1024, height: 768 });
  const errors = [];
  page.on('console', (m) => (m.type() === 'error' || m.type() === 'warn') && errors.push(m.type() + ': ' + m.text()));
  page.on('pageerror', (e) => errors.push(e.message));
  if (Object.keys(routes).length) {
    await page.setRequestInterception(true);
    page.on('request', (r) => {
      const body = routes[new URL(r.url()).pathname];
      if (body === null) r.abort('failed');
      else if (body !== undefined) r.respond({ status: 200, contentType: 'text/plain', body });
      else r.continue();
    });
  }
  if (before) await before(page);
  await page.goto(base + 'index.html' + address);
  await page.waitForFunction(ready, { timeout: 60000, polling: 100 });
  page.closeAll = () => context.close();
  return { page, errors };
}

// The page pixel at the middle of a picture pixel.
async function at(page, x, y) {
  const r = await page.evaluate(() => {
    const b = document.getElementById('screen').getBoundingClientRect();
    const g = zornaFit;
    const css = b.width / g.pageW;  // CSS pixels a device pixel
    return { left: b.left + g.left * css, top: b.top + g.top * css, f: (g.width / g.w) * css };
  });
  return [r.left + (x + 0.5) * r.f, r.top + (y + 0.5) * r.f];
}
async function clickPicture(page, x, y) {
  const [px, py] = await at(page, x, y);
  await page.mouse.click(px, py);
}

// How many pixels of the program's picture differ from a native shot (-1:
// sizes differ).
async function differing(page, name) {
  const png = fs.readFileSync(path.join(shots, name + '.png')).toString('base64');
  return page.evaluate(async (data) => {
    const img = new Image();
    img.src = 'data:image/png;base64,' + data;
    await img.decode();
    const c = document.getElementById('canvas');
    if (img.width !== c.width || img.height !== c.height) return -1;
    const o = new OffscreenCanvas(img.width, img.height).getContext('2d');
    o.drawImage(img, 0, 0);
    const want = o.getImageData(0, 0, img.width, img.height).data;
    const got = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
    let n = 0;
    for (let k = 0; k < got.length; k += 4)
      if (got[k] !== want[k] || got[k + 1] !== want[k + 1] || got[k + 2] !== want[k + 2]) n++;
    return n;
  }, png);
}

// Waits until the picture is the native shot; the last count otherwise.
async function until_equal(page, name, ms) {
  let n = -1;
  for (const end = Date.now() + ms; Date.now() < end; await sleep(250)) {
    n = await differing(page, name);
    if (n === 0) return 0;
  }
  return n;
}

// The reader's place the page shows (the address follows it).
async function reached(page, place, ms = 30000) {
  await page.waitForFunction((p) => window.zornaPlaceNow === p, { timeout: ms, polling: 100 }, place);
}

// The input messages the program took (tick messages left out), as
// "class code qual x,y".
async function taken(page) {
  const lines = await page.evaluate(() => zornaTrace().filter((l) => l.startsWith('msg ') && !l.includes('class=0x400000')));
  return lines.map((line) => {
    const m = Object.fromEntries(line.split(' ').slice(1).map((kv) => kv.split('=')));
    return `${m.class} ${m.code} ${m.qual} ${m.x},${m.y}`;
  });
}
// Those taken since the first `before`, once `count` of them pass the filter.
async function takenSince(page, before, count, filter = () => true, ms = 10000) {
  let got = [];
  for (const end = Date.now() + ms; Date.now() < end; await sleep(100)) {
    got = (await taken(page)).slice(before).filter(filter);
    if (got.length >= count) break;
  }
  return got;
}
const noMoves = (m) => !m.startsWith('0x10 ');

// The options window's gadgets, in its pixels.
const kSound = [196, 62];
const kRun = [155, 162];

test('the canvas equals the native frames: the intro, an article, its next page', { skip: !shots }, async () => {
  const { page, errors } = await open();
  for (let k = 0; k < 3; k++) await clickPicture(page, ...kSound);  // NOSOUND
  await clickPicture(page, ...kRun);
  assert.equal(await until_equal(page, 'intro', 30000), 0, 'intro');
  await page.keyboard.press('s');
  await sleep(3000);
  await page.keyboard.press('ArrowDown');
  await sleep(400);
  await page.keyboard.press('Enter');
  assert.equal(await until_equal(page, 'article', 15000), 0, 'article');
  await page.keyboard.press('PageDown');
  assert.equal(await until_equal(page, 'article-paged', 10000), 0, 'article after Page Down');
  assert.deepEqual(errors, []);
  await page.closeAll();
});

test('sound on an AudioWorklet: it runs after RUN!, a tune is heard, the page plays what it rendered', async () => {
  const { page, errors } = await open();
  assert.notEqual(await page.evaluate(() => zornaAudio.state()), 'running');
  await clickPicture(page, ...kRun);
  await page.waitForFunction(() => zornaAudio.state() === 'running', { timeout: 5000 });
  await page.waitForFunction(() => zornaAudio.output() !== 'none', { timeout: 5000 });
  assert.equal(await page.evaluate(() => zornaAudio.output()), 'worklet');
  await page.waitForFunction(() => zornaAudio.peak() > 0.01, { timeout: 20000, polling: 100 });
  // The first second the worklet played is the first the page rendered,
  // frame for frame, in order.
  await page.waitForFunction(() => zornaAudio.check().played !== null, { timeout: 20000, polling: 100 });
  const check = await page.evaluate(() => zornaAudio.check());
  assert.equal(check.played, check.sent);
  assert.deepEqual(errors, []);
  await page.closeAll();
});

// Browser keys and mouse against docs/desktop.md's tables: each press and
// release in the intro article (where none of them leaves it), as the raw
// key messages the program takes; then the pointer through the scale.
const kKeys = [
  // [key, its raw code, qualifier]
  ['ArrowDown', 0x4d, 0], ['ArrowUp', 0x4c, 0], ['ArrowRight', 0x4e, 0], ['ArrowLeft', 0x4f, 0],
  ['PageDown', 0x49, 0], ['PageUp', 0x48, 0], ['Home', 0x70, 0], ['End', 0x71, 0],
  ['Space', 0x40, 0], ['Backquote', 0x00, 0], ['Minus', 0x0b, 0], ['Backslash', 0x0d, 0],
  ['KeyZ', 0x31, 0], ['KeyP', 0x19, 0], ['Slash', 0x3a, 0],
  ['F1', 0x50, 0], ['F10', 0x59, 0], ['F11', 0x4b, 0], ['Delete', 0x46, 0], ['Tab', 0x42, 0],
  ['Numpad8', 0x3e, 0x100], ['Numpad0', 0x0f, 0x100], ['NumpadAdd', 0x5e, 0x100], ['NumpadEnter', 0x43, 0x100],
];

test('keys, qualifiers and the pointer give the desktop\'s messages', async () => {
  const { page, errors } = await open('?trace=1');
  for (let k = 0; k < 3; k++) await clickPicture(page, ...kSound);  // NOSOUND
  await clickPicture(page, ...kRun);
  await page.waitForFunction(() => document.getElementById('canvas').width === 640, { timeout: 10000 });
  await page.keyboard.press('Space');  // skips the logo
  await sleep(4000);
  const hex = (n) => '0x' + n.toString(16);

  let before = (await taken(page)).length;
  for (const [key] of kKeys) {
    await page.keyboard.press(key);
    await sleep(60);
  }
  await page.keyboard.down('ShiftLeft');
  await page.keyboard.press('ArrowDown');
  await page.keyboard.up('ShiftLeft');
  const want = [];
  for (const [, code, qual] of kKeys) want.push(`0x400 ${hex(code)} ${hex(qual)}`, `0x400 ${hex(code | 0x80)} ${hex(qual)}`);
  want.push('0x400 0x60 0x1', '0x400 0x4d 0x1', '0x400 0xcd 0x1', '0x400 0xe0 0x0');
  // The program takes them as it goes (a page turn takes a while).
  const got = (await takenSince(page, before, want.length)).map((m) => m.split(' ').slice(0, 3).join(' '));
  assert.deepEqual(got, want);

  // At factor 2 the pointer at a page pixel maps to half of it; the wheel
  // gives one raw key a notch; the right button its menu codes.
  await page.setViewport({ width: 1400, height: 1000 });
  await sleep(300);
  before = (await taken(page)).length;
  const [px, py] = await at(page, 100, 200);
  await page.mouse.move(px, py);
  await sleep(200);
  await page.mouse.wheel({ deltaY: 100 });
  await sleep(200);
  await page.mouse.click(px, py, { button: 'right' });
  await takenSince(page, before, 3, noMoves);
  const pointer = (await taken(page)).slice(before);
  assert.deepEqual(pointer.filter(noMoves), [
    '0x400 0x7b 0x0 100,200', '0x8 0x69 0x2000 100,200', '0x8 0xe9 0x0 100,200',
  ]);
  assert.ok(pointer.includes('0x10 0xff 0x0 100,200'), pointer.join('; '));
  assert.deepEqual(errors, []);
  await page.closeAll();
});

// The picture fits the page whole, as large as it can: a whole factor of
// device pixels where that fills at least 3/4 of the fitting size, else
// sharp bilinear at the fitting size. [CSS width, height, device pixel
// ratio, whole factor or 0, the picture's size in device pixels]. The
// first two are a phone and its rotation.
const kFits = [
  [390, 844, 3, 0, 1170, 878],
  [844, 390, 3, 2, 1280, 960],
  [600, 400, 1, 0, 533, 400],
  [1920, 1080, 1, 2, 1280, 960],
  [1024, 768, 1.5, 2, 1280, 960],
  [800, 600, 1, 1, 640, 480],
  [1300, 959, 1, 0, 1279, 959],
  [2000, 1500, 1, 3, 1920, 1440],
];

test('the picture fits whole at every size and ratio; the pointer maps to the exact picture pixel', async () => {
  const { page, errors } = await open('?trace=1#intro');
  await reached(page, 'intro');
  for (const [width, height, dpr, factor, dw, dh] of kFits) {
    const name = `${width}x${height}@${dpr}`;
    await page.setViewport({ width, height, deviceScaleFactor: dpr });
    await page.waitForFunction((w, h) => zornaFit.pageW === w && zornaFit.pageH === h, { timeout: 5000 },
      width * dpr, height * dpr);
    const r = await page.evaluate(() => {
      const c = document.getElementById('screen');
      return { ...zornaFit, backing: [c.width, c.height] };
    });
    const W = width * dpr;
    const H = height * dpr;
    // One backing pixel per device pixel of the page.
    assert.deepEqual(r.backing, [W, H], name);
    assert.equal(r.whole, factor > 0, name);
    assert.deepEqual([r.width, r.height], [dw, dh], name);
    // Whole and centred.
    assert.deepEqual([r.left, r.top], [Math.floor((W - dw) / 2), Math.floor((H - dh) / 2)], name);
    // At a whole factor every device pixel shows its picture pixel.
    if (factor) {
      const png = await page.screenshot({ encoding: 'base64' });
      const wrong = await page.evaluate(async (data, f, left, top) => {
        const img = new Image();
        img.src = 'data:image/png;base64,' + data;
        await img.decode();
        const c = document.getElementById('canvas');
        const o = new OffscreenCanvas(img.width, img.height).getContext('2d');
        o.drawImage(img, 0, 0);
        const got = o.getImageData(left, top, c.width * f, c.height * f).data;
        const want = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
        let n = 0;
        for (let y = 0; y < c.height * f; y++)
          for (let x = 0; x < c.width * f; x++) {
            const g = 4 * (y * c.width * f + x);
            const w = 4 * (Math.floor(y / f) * c.width + Math.floor(x / f));
            if (got[g] !== want[w] || got[g + 1] !== want[w + 1] || got[g + 2] !== want[w + 2]) n++;
          }
        return n;
      }, png, factor, r.left, r.top);
      assert.equal(wrong, 0, `${name}: device pixels that do not show their picture pixel`);
    }
    // The pointer: the first and last device pixel of a picture pixel at a
    // whole factor, its middle otherwise.
    const scale = dw / 640;
    const points = [];
    for (const [x, y] of [[0, 0], [321, 237], [639, 479]]) {
      const at = (dx, dy) => [(r.left + dx) / dpr, (r.top + dy) / dpr];
      if (factor) {
        points.push([x, y, ...at(x * factor + 0.5, y * factor + 0.5)]);
        points.push([x, y, ...at(x * factor + factor - 0.5, y * factor + factor - 0.5)]);
      } else {
        points.push([x, y, ...at((x + 0.5) * scale, (y + 0.5) * scale)]);
      }
    }
    for (const [x, y, px, py] of points) {
      const before = (await taken(page)).length;
      await page.mouse.move(px, py);
      const got = await takenSince(page, before, 1);
      assert.deepEqual(got.slice(-1), [`0x10 0xff 0x0 ${x},${y}`], `${name}: (${px}, ${py})`);
    }
  }
  assert.deepEqual(errors, []);
  await page.closeAll();
});

test('touch: a tap clicks, a vertical swipe scrolls as the wheel, a long press is the right button', async () => {
  const viewport = { width: 844, height: 390, deviceScaleFactor: 3, hasTouch: true, isMobile: true };
  const { page, errors } = await open('?trace=1#scene/3', { viewport });
  await reached(page, 'scene/3');
  await sleep(500);
  // Touches come in whole CSS pixels: the tap's picture pixel is the
  // page's for that point.
  let before = (await taken(page)).length;
  const [tx, ty] = (await at(page, 300, 250)).map(Math.round);
  const [x, y] = await page.evaluate((px, py) => Module.zornaPicturePoint(px, py), tx, ty);
  await page.touchscreen.tap(tx, ty);
  assert.deepEqual(await takenSince(page, before, 3),
    [`0x10 0xff 0x0 ${x},${y}`, `0x8 0x68 0x4000 ${x},${y}`, `0x8 0xe8 0x0 ${x},${y}`]);

  // A notch of the wheel moves the text 96 picture pixels: 2.5 notches of
  // the finger up are two notches down, then one back.
  const notch = (await at(page, 0, 96))[1] - (await at(page, 0, 0))[1];
  const swipe = async (from, to) => {
    await page.touchscreen.touchStart(tx, from);
    for (let k = 1; k <= 10; k++) await page.touchscreen.touchMove(tx, from + ((to - from) * k) / 10);
    await page.touchscreen.touchEnd();
  };
  before = (await taken(page)).length;
  await swipe(ty + notch, ty - 1.5 * notch);
  await sleep(1500);
  await swipe(ty - 0.5 * notch, ty + 0.6 * notch);
  const wheel = await takenSince(page, before, 3, noMoves);
  assert.deepEqual(wheel.map((m) => m.split(' ')[1]), ['0x7b', '0x7b', '0x7a']);

  // Held: the right button, which in an article is the way back.
  before = (await taken(page)).length;
  await page.touchscreen.touchStart(tx, ty);
  await sleep(800);
  await page.touchscreen.touchEnd();
  const right = await takenSince(page, before, 2, noMoves);
  assert.deepEqual(right.slice(0, 2), [`0x8 0x69 0x2000 ${x},${y}`, `0x8 0xe9 0x0 ${x},${y}`]);
  await reached(page, 'scene');
  assert.deepEqual(errors, []);
  await page.closeAll();
});

test('a key held when the page loses the focus is released', async () => {
  const { page, errors } = await open('?trace=1#scene/3');
  await reached(page, 'scene/3');
  await sleep(500);
  const before = (await taken(page)).length;
  await page.keyboard.down('ArrowDown');
  await sleep(500);
  const other = await page.browserContext().newPage();
  await other.bringToFront();
  await sleep(500);
  await page.bringToFront();
  await other.close();
  // The release came, and nothing scrolls on.
  const got = (await takenSince(page, before, 2)).map((m) => m.split(' ')[1]);
  assert.deepEqual(got.slice(0, 2), ['0x4d', '0xcd']);
  await sleep(500);
  const frames = await page.evaluate(() => window.zornaFrames);
  await sleep(2000);
  assert.equal(await page.evaluate(() => window.zornaFrames), frames);
  assert.deepEqual(errors, []);
  await page.closeAll();
});

test('browser keys pass: Ctrl+R, Alt+Left, F11; the magazine\'s keys do not scroll the page; no menu on a right click', async () => {
  const { page, errors } = await open('?trace=1#intro');
  await reached(page, 'intro');
  // After the page's own listeners: what they cancelled (and then these
  // keys are kept from the browser, which would reload or go back).
  await page.evaluate(() => {
    window.seen = [];
    const note = (e) => {
      window.seen.push(`${e.type} ${e.code || e.button} ${e.defaultPrevented}`);
      if (e.ctrlKey || e.altKey) e.preventDefault();
    };
    window.addEventListener('keydown', note);
    window.addEventListener('contextmenu', note);
  });
  const before = (await taken(page)).length;
  const chord = async (mod, key) => {
    await page.keyboard.down(mod);
    await page.keyboard.press(key);
    await page.keyboard.up(mod);
  };
  await chord('ControlLeft', 'KeyR');
  await chord('AltLeft', 'ArrowLeft');
  await page.keyboard.press('F11');
  await page.keyboard.press('ArrowDown');
  await page.mouse.click(20, 20, { button: 'right' });  // on the black border
  const [px, py] = await at(page, 300, 200);
  await page.mouse.click(px, py, { button: 'right' });
  assert.deepEqual(await page.evaluate(() => window.seen), [
    'keydown ControlLeft false', 'keydown KeyR false', 'keydown AltLeft false', 'keydown ArrowLeft false',
    'keydown F11 false', 'keydown ArrowDown true', 'contextmenu 2 true', 'contextmenu 2 true',
  ]);
  // The magazine saw the modifiers, F11 and the cursor key, not R or Left.
  const keys = (await takenSince(page, before, 8, (m) => m.startsWith('0x400 '))).map((m) => m.split(' ')[1]);
  assert.deepEqual(keys.slice(0, 8), ['0x63', '0xe3', '0x64', '0xe4', '0x4b', '0xcb', '0x4d', '0xcd']);
  assert.deepEqual(errors, []);
  await page.closeAll();
});

// What make web-serve sends for a file, in each encoding a client takes.
function get(url, headers) {
  return new Promise((resolve, reject) => {
    http.get(url, { headers }, (r) => {
      const chunks = [];
      r.on('data', (c) => chunks.push(c));
      r.on('end', () => resolve({ status: r.statusCode, headers: r.headers, body: Buffer.concat(chunks) }));
    }).on('error', reject);
  });
}

test('make web-serve sends the compressed copies with their Content-Encoding', async () => {
  const plain = await get(base + 'zorna.wasm', {});
  assert.equal(plain.status, 200);
  assert.equal(plain.headers['content-encoding'], undefined);
  assert.equal(plain.headers['content-type'], 'application/wasm');
  const cases = [
    ['gzip, deflate', 'gzip', zlib.gunzipSync],
    ['gzip, deflate, br', 'br', zlib.brotliDecompressSync],
    ['br;q=0, gzip', 'gzip', zlib.gunzipSync],
  ];
  for (const [accept, encoding, decode] of cases) {
    for (const file of ['zorna.wasm', 'zorna.data', 'zorna.js', 'index.html']) {
      const r = await get(base + file, { 'Accept-Encoding': accept });
      assert.equal(r.headers['content-encoding'], encoding, `${file}, ${accept}`);
      assert.equal(Number(r.headers['content-length']), r.body.length);
      const raw = file === 'zorna.wasm' ? plain.body : (await get(base + file, {})).body;
      assert.ok(decode(r.body).equals(raw), `${file}, ${accept}`);
      // Asked again with its tag: nothing is sent again.
      const again = await get(base + file, { 'Accept-Encoding': accept, 'If-None-Match': r.headers.etag });
      assert.equal(again.status, 304);
    }
  }
});

// A first visit over a 10 Mbit/s link with 100 ms of latency: the bar
// counts the bytes as they come, and the page that reaches the options
// window transfers at most 1.5 MB. (How long that takes is a benchmark
// figure: scripts/web-bench.sh.)
test('loading: a progress bar over a slow link; at most 1.5 MB transferred to the options window', async (t) => {
  const before = async (page) => {
    await page.emulateNetworkConditions({ download: 10e6 / 8, upload: 10e6 / 8, latency: 100 });
    await page.evaluateOnNewDocument(() => {
      window.zornaSamples = [];
      const t = setInterval(() => {
        if (window.zornaLoad) window.zornaSamples.push([zornaLoad.received, zornaLoad.total,
          document.getElementById('progress').style.width]);
        if (window.zornaFrames > 0) {
          window.zornaFirstFrame = performance.now();
          window.zornaTransferred = performance.getEntriesByType('navigation').concat(
            performance.getEntriesByType('resource')).reduce((n, e) => n + e.transferSize, 0);
          clearInterval(t);
        }
      }, 20);
    });
  };
  const { page, errors } = await open('', { before, ready: () => window.zornaFirstFrame !== undefined });
  const { samples, transferred, ms } = await page.evaluate(() => ({
    samples: window.zornaSamples, transferred: window.zornaTransferred, ms: window.zornaFirstFrame }));
  const total = fs.statSync(path.join(site || '.', 'zorna.wasm')).size + fs.statSync(path.join(site || '.', 'zorna.data')).size;
  assert.ok(samples.every(([, t]) => t === total));
  for (let k = 1; k < samples.length; k++) assert.ok(samples[k][0] >= samples[k - 1][0]);
  const between = samples.filter(([n]) => n > 0 && n < total);
  assert.ok(between.length >= 5, `${between.length} samples on the way`);
  assert.ok(between.some(([, , w]) => w !== '0%' && w !== '100.0%'));
  assert.equal(samples[samples.length - 1][0], total);
  assert.ok(transferred > 0 && transferred <= 1.5e6, `${transferred} bytes`);
  t.diagnostic(`slow link: options window after ${Math.round(ms)} ms, ${transferred} bytes transferred`);
  assert.deepEqual(errors, []);
  await page.closeAll();
});

test('cards where the magazine cannot load: opened as a file, a failed download, no WebAssembly', async () => {
  const cases = [
    { name: 'file://', url: site && 'file://' + path.join(site, 'index.html'), title: 'Open the magazine from a web server',
      text: 'make web-serve' },
    { name: 'zorna.data fails', url: base + 'index.html', routes: { '/zorna.data': null },
      title: 'The magazine could not be loaded', text: 'zorna.data', button: 'Try again' },
    { name: 'zorna.wasm is missing', url: base + 'index.html', status: { '/zorna.wasm': 404 },
      title: 'The magazine could not be loaded', text: '404', button: 'Try again' },
    { name: 'no WebAssembly', url: base + 'index.html', script: () => delete window.WebAssembly,
      title: 'This browser cannot run the magazine', text: 'WebAssembly' },
  ];
  for (const c of cases) {
    if (!c.url) continue;
    const context = await (await launch()).createBrowserContext();
    const page = await context.newPage();
    if (c.routes || c.status) {
      await page.setRequestInterception(true);
      page.on('request', (r) => {
        const p = new URL(r.url()).pathname;
        if (c.routes && c.routes[p] === null) r.abort('failed');
        else if (c.status && c.status[p]) r.respond({ status: c.status[p], body: 'no' });
        else r.continue();
      });
    }
    if (c.script) await page.evaluateOnNewDocument(c.script);
    await page.goto(c.url);
    await page.waitForFunction(() => window.zornaCardShown !== undefined, { timeout: 20000 });
    const card = await page.evaluate(() => ({
      title: document.getElementById('card-title').textContent,
      text: document.getElementById('card-text').textContent,
      button: document.getElementById('card-button').hidden ? null : document.getElementById('card-button').textContent,
      loading: !document.getElementById('loading').hidden,
    }));
    assert.equal(card.title, c.title, c.name);
    assert.ok(card.text.includes(c.text), `${c.name}: ${card.text}`);
    assert.equal(card.button, c.button || null, c.name);
    assert.equal(card.loading, false, c.name);
    await context.close();
  }
});

// Each section's address, and an article's, lead to the native frame; then
// the address follows the reader, and the browser's Back leaves the
// article as Esc does.
test('addresses: each section and an article as the native frames; the address follows; Back leaves an article', { skip: !shots }, async () => {
  for (const place of ['intro', 'scene', 'coding', 'options']) {
    const { page, errors } = await open('#' + place);
    await reached(page, place);
    assert.equal(await until_equal(page, place, 10000), 0, place);
    assert.equal(await page.evaluate(() => location.hash), '#' + place);
    assert.deepEqual(errors, []);
    await page.closeAll();
  }
  const { page, errors } = await open('#scene/3');
  await reached(page, 'scene/3');
  assert.equal(await until_equal(page, 'scene-3', 10000), 0, 'scene/3');
  const history = () => page.evaluate(() => [location.hash, history.length]);
  const [, length] = await history();
  await page.goBack();
  await reached(page, 'scene');
  assert.equal(await until_equal(page, 'scene-back', 10000), 0, 'Back');
  assert.deepEqual(await history(), ['#scene', length]);
  // The list cursor is on entry 3: down and Return open the 4th article.
  await page.keyboard.press('ArrowDown');
  await sleep(300);
  await page.keyboard.press('Enter');
  await reached(page, 'scene/4');
  assert.deepEqual(await history(), ['#scene/4', length]);
  await page.keyboard.press('Escape');
  await reached(page, 'scene');
  assert.deepEqual(await history(), ['#scene', length]);
  await page.keyboard.press('c');
  await reached(page, 'coding');
  assert.deepEqual(await history(), ['#coding', length]);
  assert.deepEqual(errors, []);
  await page.closeAll();
});

test('installable and offline: the manifest, and after one visit the page reaches an article without the network', { skip: !shots }, async () => {
  const { page, errors } = await open('#scene/3');
  const cdp = await page.createCDPSession();
  const manifest = await cdp.send('Page.getAppManifest');
  assert.deepEqual(manifest.errors, []);
  const data = JSON.parse(manifest.data);
  assert.equal(data.name, 'The Zorna #1');
  assert.equal(data.display, 'fullscreen');
  assert.equal(data.orientation, 'landscape');
  for (const icon of data.icons) assert.equal((await get(new URL(icon.src, base).href, {})).status, 200, icon.src);
  await reached(page, 'scene/3');
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.setOfflineMode(true);
  await page.reload();
  await reached(page, 'scene/3');
  assert.equal(await until_equal(page, 'scene-3', 10000), 0, 'scene/3 offline');
  assert.equal(await page.evaluate(() => window.zornaCardShown), undefined);
  assert.deepEqual(errors, []);
  await page.closeAll();
});

test('the end: full screen is left, a card says so, and its button starts the magazine again', async () => {
  const { page, errors } = await open();
  await clickPicture(page, ...kRun);
  await reached(page, 'intro');
  assert.equal(await page.evaluate(() => !!document.fullscreenElement), true);
  await page.keyboard.press('q');
  await page.waitForFunction(() => window.zornaCardShown !== undefined, { timeout: 20000 });
  assert.equal(await page.evaluate(() => window.zornaCardShown), 'The magazine has ended');
  await page.waitForFunction(() => !document.fullscreenElement, { timeout: 5000 });
  assert.equal(await page.evaluate(() => document.getElementById('screen').hidden), true);
  await Promise.all([page.waitForNavigation(), page.click('#card-button')]);
  await page.waitForFunction(() => window.zornaFrames > 0, { timeout: 30000 });
  assert.deepEqual(await page.evaluate(() => [document.getElementById('canvas').width, location.hash]), [293, '']);
  assert.deepEqual(errors, []);
  await page.closeAll();
});

// Real time cannot keep the runner's virtual ticks, nor the number of
// presentations (one a tick headless, one a display frame in the page):
// compared are the input messages the program took (class, code,
// qualifier, position; the tick messages, whose count is time, left out),
// the frame on view (its CRC) when each was taken and at the end, and the
// exit status. Frames in the middle of a fade depend on the timing and are
// not compared.
function comparable(lines) {
  const msgs = [];
  const frames = [];
  let crc = null;
  let exit = null;
  for (const line of lines) {
    const f = Object.fromEntries(line.split(' ').slice(1).map((kv) => kv.split('=')));
    if (line.startsWith('present ')) crc = f.crc;
    if (line.startsWith('msg ') && f.class !== '0x400000') {
      msgs.push([f.class, f.code, f.qual, f.x, f.y].join(' '));
      frames.push(crc);
    }
    if (line.startsWith('exit ')) {
      exit = f.status;
      frames.push(crc);
    }
  }
  return { msgs, frames, exit };
}

test('a script replay gives the native runner\'s trace', { skip: !nativeTrace }, async () => {
  const script = fs.readFileSync(path.join(__dirname, 'replay.txt'), 'utf8');
  const { page, errors } = await open('?script=/replay.txt&trace=1', { routes: { '/replay.txt': script } });
  await page.waitForFunction(() => window.zornaExitStatus !== undefined, { timeout: 60000, polling: 250 });
  const web = comparable(await page.evaluate(() => window.zornaTrace()));
  const native = comparable(fs.readFileSync(nativeTrace, 'utf8').split('\n').filter((l) => l));
  assert.deepEqual(web.msgs, native.msgs);
  assert.equal(web.exit, native.exit);
  assert.deepEqual(web.frames, native.frames);
  assert.deepEqual(errors, []);
  await page.closeAll();
});

// The headless runner in the page: virtual time, so the whole trace (every
// frame's CRC, every message, tune and sound at its tick) and everything
// the audio device played equal the native runner's byte for byte: the
// same renderer, the same libopenmpt, the same mixer.
test('headless in the page: the native trace and audio, byte for byte', { skip: !nativeTrace }, async () => {
  const script = fs.readFileSync(path.join(__dirname, 'headless.txt'), 'utf8');
  const dir = path.dirname(nativeTrace);
  const { page, errors } = await open('?script=/headless.txt&trace=1&headless=1&audio=1',
    { routes: { '/headless.txt': script }, ready: () => window.zornaExitStatus !== undefined });
  assert.equal(await page.evaluate(() => window.zornaExitStatus), 0);
  const web = await page.evaluate(() => window.zornaTrace());
  const native = fs.readFileSync(path.join(dir, 'headless-trace.txt'), 'utf8').split('\n').filter((l) => l);
  assert.equal(web.length, native.length);
  assert.deepEqual(web, native);
  const wav = fs.readFileSync(path.join(dir, 'headless.wav'));
  const sha = require('node:crypto').createHash('sha256').update(wav).digest('hex');
  assert.equal(await page.evaluate(() => window.zornaFileHash('/run/audio.wav')), sha);
  assert.deepEqual(errors, []);
  await page.closeAll();
});

// The magazine in a real browser (Debian's chromium, headless), served by
// `make web-serve`. scripts/ci-web.sh starts the server and makes the
// native runner's shots and trace first:
//
//   ZORNA_WEB_URL     the page (default http://127.0.0.1:8642/)
//   ZORNA_WEB_SHOTS   the native shots of pixels.txt
//   ZORNA_WEB_TRACE   the native trace of replay.txt
//   CHROMIUM          the browser (default /usr/bin/chromium)
const { test, after } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const puppeteer = require('puppeteer-core');

const base = process.env.ZORNA_WEB_URL || 'http://127.0.0.1:8642/';
const shots = process.env.ZORNA_WEB_SHOTS;
const nativeTrace = process.env.ZORNA_WEB_TRACE;
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

let browser = null;
async function launch() {
  if (!browser) {
    browser = await puppeteer.launch({
      executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
      headless: true,
      args: ['--no-sandbox', '--window-size=1024,768'],
    });
  }
  return browser;
}
after(async () => {
  if (browser) await browser.close();
});

// A page of the magazine, with every console error and page error kept;
// ready once it shows its first frame (or, headless, ends).
async function open(query = '', routes = {}, ready = () => window.zornaFrames > 0) {
  const page = await (await launch()).newPage();
  await page.setViewport({ width: 1024, height: 768 });
  const errors = [];
  page.on('console', (m) => m.type() === 'error' && errors.push(m.text()));
  page.on('pageerror', (e) => errors.push(e.message));
  if (Object.keys(routes).length) {
    await page.setRequestInterception(true);
    page.on('request', (r) => {
      const body = routes[new URL(r.url()).pathname];
      if (body !== undefined) r.respond({ status: 200, contentType: 'text/plain', body });
      else r.continue();
    });
  }
  await page.goto(base + 'index.html' + query);
  await page.waitForFunction(ready, { timeout: 60000, polling: 100 });
  return { page, errors };
}

// The page pixel at the middle of a picture pixel of the canvas.
async function at(page, x, y) {
  const r = await page.evaluate(() => {
    const c = document.getElementById('canvas');
    const b = c.getBoundingClientRect();
    return { left: b.left, top: b.top, f: b.width / c.width };
  });
  return [r.left + (x + 0.5) * r.f, r.top + (y + 0.5) * r.f];
}
async function clickPicture(page, x, y) {
  const [px, py] = await at(page, x, y);
  await page.mouse.click(px, py);
}

// How many pixels of the canvas differ from a native shot (-1: sizes differ).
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

// Waits until the canvas shows the native shot; the last count otherwise.
async function until_equal(page, name, ms) {
  let n = -1;
  for (const end = Date.now() + ms; Date.now() < end; await sleep(250)) {
    n = await differing(page, name);
    if (n === 0) return 0;
  }
  return n;
}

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
  await page.close();
});

test('sound: the audio context runs after RUN! and a tune is heard; whole-factor scaling on resize', async () => {
  const { page, errors } = await open();
  assert.notEqual(await page.evaluate(() => zornaAudio.state()), 'running');
  await clickPicture(page, ...kRun);
  await page.waitForFunction(() => zornaAudio.state() === 'running', { timeout: 5000 });
  await page.waitForFunction(() => zornaAudio.peak() > 0.01, { timeout: 20000, polling: 100 });

  const cases = [
    { width: 1400, height: 1000, factor: 2 },
    { width: 800, height: 600, factor: 1 },
    { width: 2000, height: 1500, factor: 3 },
    { width: 1300, height: 959, factor: 1 },
  ];
  for (const c of cases) {
    await page.setViewport({ width: c.width, height: c.height });
    await sleep(200);
    const r = await page.evaluate(() => {
      const el = document.getElementById('canvas');
      const b = el.getBoundingClientRect();
      return { w: b.width, h: b.height, left: b.left, top: b.top, cw: el.width, ch: el.height };
    });
    assert.deepEqual([r.cw, r.ch], [640, 480]);
    assert.deepEqual([r.w, r.h], [640 * c.factor, 480 * c.factor], JSON.stringify(c));
    assert.ok(Math.abs(r.left - (c.width - r.w) / 2) <= 1 && Math.abs(r.top - (c.height - r.h) / 2) <= 1);
  }
  assert.deepEqual(errors, []);
  await page.close();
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
  const taken = () => page.evaluate(() => zornaTrace().filter((l) => l.startsWith('msg ') && !l.includes('class=0x400000')));
  const msg = (line) => Object.fromEntries(line.split(' ').slice(1).map((kv) => kv.split('=')));
  const hex = (n) => '0x' + n.toString(16);

  let before = (await taken()).length;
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
  for (const end = Date.now() + 10000; Date.now() < end && (await taken()).length < before + want.length;) await sleep(200);
  const got = (await taken()).slice(before).map(msg).map((m) => `${m.class} ${m.code} ${m.qual}`);
  assert.deepEqual(got, want);

  // At factor 2 the pointer at a page pixel maps to half of it; the wheel
  // gives one raw key a notch; the right button its menu codes.
  await page.setViewport({ width: 1400, height: 1000 });
  await sleep(300);
  before = (await taken()).length;
  const [px, py] = await at(page, 100, 200);
  await page.mouse.move(px, py);
  await sleep(200);
  await page.mouse.wheel({ deltaY: 100 });
  await sleep(200);
  await page.mouse.click(px, py, { button: 'right' });
  const pointerTaken = async () =>
    (await taken()).slice(before).map(msg).map((m) => `${m.class} ${m.code} ${m.qual} ${m.x},${m.y}`);
  for (const end = Date.now() + 10000; Date.now() < end; await sleep(200))
    if ((await pointerTaken()).filter((m) => !m.startsWith('0x10 ')).length >= 3) break;
  const pointer = await pointerTaken();
  assert.deepEqual(pointer.filter((m) => !m.startsWith('0x10 ')), [
    '0x400 0x7b 0x0 100,200', '0x8 0x69 0x2000 100,200', '0x8 0xe9 0x0 100,200',
  ]);
  assert.ok(pointer.includes('0x10 0xff 0x0 100,200'), pointer.join('; '));
  assert.deepEqual(errors, []);
  await page.close();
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
  const { page, errors } = await open('?script=/replay.txt&trace=1', { '/replay.txt': script });
  await page.waitForFunction(() => window.zornaExitStatus !== undefined, { timeout: 60000, polling: 250 });
  const web = comparable(await page.evaluate(() => window.zornaTrace()));
  const native = comparable(fs.readFileSync(nativeTrace, 'utf8').split('\n').filter((l) => l));
  assert.deepEqual(web.msgs, native.msgs);
  assert.equal(web.exit, native.exit);
  assert.deepEqual(web.frames, native.frames);
  assert.deepEqual(errors, []);
  await page.close();
});

// The headless runner in the page: virtual time, so the whole trace (every
// frame's CRC, every message, tune and sound at its tick) and everything
// the audio device played equal the native runner's byte for byte: the
// same renderer, the same libopenmpt, the same mixer.
test('headless in the page: the native trace and audio, byte for byte', { skip: !nativeTrace }, async () => {
  const script = fs.readFileSync(path.join(__dirname, 'headless.txt'), 'utf8');
  const dir = path.dirname(nativeTrace);
  const { page, errors } = await open('?script=/headless.txt&trace=1&headless=1&audio=1', { '/headless.txt': script },
    () => window.zornaExitStatus !== undefined);
  assert.equal(await page.evaluate(() => window.zornaExitStatus), 0);
  const web = await page.evaluate(() => window.zornaTrace());
  const native = fs.readFileSync(path.join(dir, 'headless-trace.txt'), 'utf8').split('\n').filter((l) => l);
  assert.equal(web.length, native.length);
  assert.deepEqual(web, native);
  const wav = fs.readFileSync(path.join(dir, 'headless.wav'));
  const sha = require('node:crypto').createHash('sha256').update(wav).digest('hex');
  assert.equal(await page.evaluate(() => window.zornaFileHash('/run/audio.wav')), sha);
  assert.deepEqual(errors, []);
  await page.close();
});

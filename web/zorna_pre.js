// Runs before the program: its command line from the page's address, the
// picture fitted to the page, the pointer and touch, the address that
// follows the reader, the audio output, the end, the script replay and
// the trace.
//
//   index.html                     the magazine
//   index.html#scene/3             the magazine, opened at a place (docs/web.md)
//   index.html?script=URL          replays a runner script in real time
//   index.html?script=URL&trace=1  and keeps the trace (window.zornaTrace())
//   ...&headless=1                 the headless runner instead: virtual time,
//                                  no picture or sound, the page busy until
//                                  the script ends (for tests)
//   ...&audio=1                    also keeps what the audio device plays
//                                  (window.zornaFileHash('/run/audio.wav'))
//   ?trace=1 alone                 the trace of a reader's session
var params = new URLSearchParams(location.search);
var replaying = !!(params.get('script') || params.get('headless'));
var canvas = document.getElementById('canvas');
var screenCanvas = document.getElementById('screen');
Module.canvas = canvas;
Module.arguments = ['--progdir', '/zorna'];
if (params.get('script')) Module.arguments.push('--script', '/run/script.txt');
if (params.get('trace')) Module.arguments.push('--trace', '/run/trace.txt');
if (params.get('headless')) Module.arguments.push('--headless');
if (params.get('audio')) Module.arguments.push('--audio-out', '/run/audio.wav');
// The place the page was opened at, which the backend follows.
Module.zornaAddress = '';
try {
  if (!replaying) Module.zornaAddress = decodeURIComponent(location.hash.slice(1));
} catch (e) {}

// The script is fetched before the program starts.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir('/run');
  var url = params.get('script');
  if (!url) return;
  addRunDependency('script');
  fetch(url)
    .then(function (r) {
      if (!r.ok) throw new Error('cannot read script ' + url + ': ' + r.status);
      return r.text();
    })
    .then(function (text) {
      FS.writeFile('/run/script.txt', text);
      removeRunDependency('script');
    })
    .catch(function (e) {
      zornaCard('The script could not be read', String(e).replace(/[<&]/g, ''));
    });
});
Module.onRuntimeInitialized = function () {
  Module.zornaRunning = true;
};

// The trace's lines so far, in the runner's format.
window.zornaTrace = function () {
  if (typeof Module._zorna_web_flush === 'function' && !Module.zornaEnded) Module._zorna_web_flush();
  try {
    return FS.readFile('/run/trace.txt', { encoding: 'utf8' }).split('\n').filter(function (l) { return l; });
  } catch (e) {
    return [];
  }
};

// The SHA-256 of a file the program wrote, in hex (null when there is none).
window.zornaFileHash = async function (path) {
  var data;
  try {
    data = FS.readFile(path);
  } catch (e) {
    return null;
  }
  var digest = new Uint8Array(await crypto.subtle.digest('SHA-256', data));
  return Array.from(digest, function (b) { return b.toString(16).padStart(2, '0'); }).join('');
};

// The end: full screen is left and a card offers to start again (from the
// options window: the address is dropped). quit rather than onExit: the
// runtime stays alive for processes that still wait, and then it skips
// onExit. main() handing the thread to the browser at its first wait
// comes here too: not an end.
function startAgain() {
  history.replaceState(null, '', location.pathname + location.search);
  location.reload();
}
function ended(title, text) {
  Module.zornaEnded = true;
  if (document.fullscreenElement && document.exitFullscreen) document.exitFullscreen().catch(function () {});
  zornaCard(title, text, 'Read it again', startAgain);
}
Module.quit = function (status, toThrow) {
  if (typeof Asyncify !== 'undefined' && Asyncify.currData) throw toThrow;
  window.zornaExitStatus = status;
  if (status === 0) ended('The magazine has ended', '');
  else ended('The magazine stopped', '<p>It ended with status ' + status + '; the console has its messages.</p>');
  throw toThrow;
};
Module.onAbort = function () {
  ended('The magazine stopped', '<p>It met an error; the console has its messages.</p>');
};

// ---- The picture ----
// The window that has the input fills as much of the page as it can, whole:
// at a whole factor of device pixels where that fills at least 3/4 of the
// largest fitting size, else "sharp bilinear": repeated by the next whole
// factor, then smoothed down to the fitting size; centred on black. #screen
// covers the page with one backing pixel per device pixel (as the browser
// counts them for its box), so nothing rescales what is drawn, and the
// pointer maps to the exact picture pixel at any device pixel ratio.
var shown = { width: 640, height: 480 };
var geometry = null;
var screen2d = screenCanvas.getContext('2d');
var larger = null;  // the picture repeated by the whole factor above a sharp fit
var devicePage = null;  // the page's size in device pixels, as the browser has it
function fitGeometry() {
  var dpr = window.devicePixelRatio || 1;
  var b = screenCanvas.getBoundingClientRect();
  var pageW = Math.round(b.width * dpr);
  var pageH = Math.round(b.height * dpr);
  // The browser's own count, where it agrees (an emulated ratio it may not
  // know of).
  if (devicePage && Math.abs(devicePage[0] - pageW) <= 2 && Math.abs(devicePage[1] - pageH) <= 2) {
    pageW = devicePage[0];
    pageH = devicePage[1];
  }
  var w = shown.width;
  var h = shown.height;
  var fits = Math.min(pageW / w, pageH / h);
  var whole = Math.floor(fits);
  var g = { dpr: dpr, pageW: pageW, pageH: pageH, w: w, h: h };
  if (whole >= 1 && whole >= 0.75 * fits) {
    g.whole = true;
    g.factor = whole;
    g.width = w * whole;
    g.height = h * whole;
  } else {
    g.whole = false;
    g.factor = Math.max(1, Math.ceil(fits));
    g.width = Math.max(1, Math.min(pageW, Math.round(w * fits)));
    g.height = Math.max(1, Math.min(pageH, Math.round(h * fits)));
  }
  g.left = Math.floor((pageW - g.width) / 2);
  g.top = Math.floor((pageH - g.height) / 2);
  return g;
}
function draw() {
  var g = geometry;
  if (!g) return;
  screen2d.imageSmoothingEnabled = false;
  if (g.whole) {
    screen2d.drawImage(canvas, 0, 0, g.w, g.h, g.left, g.top, g.width, g.height);
    return;
  }
  var lw = g.w * g.factor;
  var lh = g.h * g.factor;
  if (!larger || larger.width !== lw || larger.height !== lh) {
    larger = document.createElement('canvas');
    larger.width = lw;
    larger.height = lh;
  }
  var l2d = larger.getContext('2d');
  l2d.imageSmoothingEnabled = false;
  l2d.drawImage(canvas, 0, 0, g.w, g.h, 0, 0, lw, lh);
  screen2d.imageSmoothingEnabled = true;
  screen2d.imageSmoothingQuality = 'low';
  screen2d.drawImage(larger, 0, 0, lw, lh, g.left, g.top, g.width, g.height);
}
function fit() {
  var g = fitGeometry();
  if (screenCanvas.width !== g.pageW) screenCanvas.width = g.pageW;
  if (screenCanvas.height !== g.pageH) screenCanvas.height = g.pageH;
  screen2d.fillStyle = '#000';
  screen2d.fillRect(0, 0, g.pageW, g.pageH);
  geometry = g;
  window.zornaFit = g;
  draw();
}
// The browser tells the box's size in device pixels (where the CSS size
// times the ratio is not whole, only it knows how it rounds).
if (typeof ResizeObserver === 'function') {
  try {
    new ResizeObserver(function (entries) {
      var box = entries[0].devicePixelContentBoxSize;
      devicePage = box ? [box[0].inlineSize, box[0].blockSize] : null;
      fit();
    }).observe(screenCanvas, { box: 'device-pixel-content-box' });
  } catch (e) {
    new ResizeObserver(fit).observe(screenCanvas);
  }
}
window.addEventListener('resize', fit);
window.addEventListener('orientationchange', fit);

// The picture pixel under a point of the page (CSS pixels, fractions
// kept). Left of and above the picture negative, right of and below it
// past its size.
Module.zornaPicturePoint = function (clientX, clientY) {
  var g = geometry || fitGeometry();
  var b = screenCanvas.getBoundingClientRect();
  var x = ((clientX - b.left) * g.pageW) / (b.width || 1);
  var y = ((clientY - b.top) * g.pageH) / (b.height || 1);
  var scale = g.whole ? g.factor : g.width / g.w;
  return [Math.floor((x - g.left) / scale), Math.floor((y - g.top) / scale)];
};

var context2d = null;
var image = null;
var fullscreen = 'not asked';  // then 'asked', 'refused' (no gesture yet), 'asked again'
function askFullscreen() {
  var el = document.documentElement;
  if (document.fullscreenElement || !el.requestFullscreen) return;
  // Without a gesture the browser refuses (and says so on the console):
  // the reader's first click or key asks again.
  if (navigator.userActivation && !navigator.userActivation.isActive) {
    fullscreen = 'refused';
    return;
  }
  fullscreen = fullscreen === 'not asked' ? 'asked' : 'asked again';
  el.requestFullscreen().then(function () {
    if (screen.orientation && screen.orientation.lock) screen.orientation.lock('landscape').catch(function () {});
  }).catch(function () {
    if (fullscreen === 'asked') fullscreen = 'refused';
  });
}
Module.zornaShow = function (rgba, width, height, ownScreen) {
  if (canvas.width !== width || canvas.height !== height || !image) {
    canvas.width = width;
    canvas.height = height;
    context2d = canvas.getContext('2d', { willReadFrequently: true });
    image = context2d.createImageData(width, height);
    shown = { width: width, height: height };
    document.getElementById('loading').hidden = true;
    fit();
  }
  image.data.set(rgba);
  context2d.putImageData(image, 0, 0);
  draw();
  // FULLSCREEN MODE: the magazine's own screen takes the browser's full
  // screen (the click on RUN! is the gesture the browser asks for; opened
  // at an address, the reader's first click or key is).
  Module.zornaOwnScreen = !!ownScreen;
  if (ownScreen && fullscreen === 'not asked') askFullscreen();
  if (window.zornaFrames === undefined) {
    window.zornaFrames = 0;
    keepOffline();
  }
  window.zornaFrames++;
};
function gestureFullscreen() {
  if (Module.zornaOwnScreen && fullscreen === 'refused' && !Module.zornaEnded) askFullscreen();
}

// ---- The pointer ----
// Mouse, pen and touch come as pointer events (their positions keep the
// fractions of a CSS pixel that mouse events drop). The whole page counts:
// the black border around an own screen too.
function running() {
  return Module.zornaRunning && !Module.zornaEnded;
}
function mods(e) {
  return (e.shiftKey ? 1 : 0) | (e.ctrlKey ? 2 : 0) | (e.altKey ? 4 : 0) | (e.metaKey ? 8 : 0);
}
function pointer(kind, e, button, wheel) {
  var p = Module.zornaPicturePoint(e.clientX, e.clientY);
  Module._zorna_web_pointer(kind, p[0], p[1], button, wheel || 0, mods(e));
}
var kButtonBit = [1, 4, 2];  // e.buttons' bits of buttons 0, 1, 2
document.addEventListener('pointerdown', function (e) {
  if (e.pointerType === 'touch') return touch.down(e);
  gestureFullscreen();
  if (!running()) return;
  pointer(1, e, e.button);
  if (e.target === screenCanvas || e.target === document.documentElement || e.target === document.body)
    e.preventDefault();
}, true);
document.addEventListener('pointermove', function (e) {
  if (e.pointerType === 'touch') return touch.move(e);
  if (!running()) return;
  // A second button pressed or released while another is held.
  if (e.button >= 0 && e.button <= 2) pointer(e.buttons & kButtonBit[e.button] ? 1 : 2, e, e.button);
  else pointer(0, e, 0);
}, true);
document.addEventListener('pointerup', function (e) {
  if (e.pointerType === 'touch') return touch.up(e);
  if (running()) pointer(2, e, e.button);
}, true);
document.addEventListener('pointercancel', function (e) {
  if (e.pointerType === 'touch') touch.cancel(e);
}, true);
// No text selection, no middle-button scrolling, no menu of the browser.
document.addEventListener('mousedown', function (e) {
  if (e.target.tagName !== 'BUTTON') e.preventDefault();
}, true);
document.addEventListener('contextmenu', function (e) {
  e.preventDefault();
}, true);
// The wheel over the picture; with Ctrl it is the browser's zoom.
document.addEventListener('wheel', function (e) {
  if (!running() || e.ctrlKey) return;
  var p = Module.zornaPicturePoint(e.clientX, e.clientY);
  if (p[0] < 0 || p[1] < 0 || p[0] >= shown.width || p[1] >= shown.height) return;
  e.preventDefault();
  // A notch is 3 lines, or about 100 pixels.
  var steps = e.deltaMode === 1 ? e.deltaY / 3 : e.deltaMode === 2 ? e.deltaY : e.deltaY / 100;
  pointer(3, e, 0, -steps);
}, { capture: true, passive: false });

// Touch: a tap is a click; a vertical swipe is the wheel, a notch for every
// 96 picture pixels (the text's move for a notch, so that it follows the
// finger); a long press is the right button (back, as in an article).
var kSlop = 10;         // CSS pixels a tap may move
var kLongPress = 500;   // ms
var kSwipeNotch = 96;   // picture pixels
var touch = {
  id: null,
  down: function (e) {
    if (this.id !== null) return;
    this.id = e.pointerId;
    this.x0 = e.clientX;
    this.y0 = e.clientY;
    this.y = e.clientY;
    this.moved = false;
    this.long = false;
    this.swiped = 0;
    var self = this;
    this.last = e;
    this.timer = setTimeout(function () {
      if (!running() || self.moved) return;
      self.long = true;
      pointer(0, self.last, 0);
      pointer(1, self.last, 2);
    }, kLongPress);
    if (e.cancelable) e.preventDefault();
  },
  move: function (e) {
    if (e.pointerId !== this.id) return;
    this.last = e;
    if (!this.moved && Math.hypot(e.clientX - this.x0, e.clientY - this.y0) > kSlop && !this.long) {
      this.moved = true;
      clearTimeout(this.timer);
    }
    if (!this.moved || !running() || !geometry) return;
    var g = geometry;
    var b = screenCanvas.getBoundingClientRect();
    this.swiped += ((e.clientY - this.y) * g.pageH * g.h) / ((b.height || 1) * g.height);
    this.y = e.clientY;
    // The finger up moves the text up: the wheel down.
    for (; this.swiped <= -kSwipeNotch; this.swiped += kSwipeNotch) pointer(3, e, 0, -1);
    for (; this.swiped >= kSwipeNotch; this.swiped -= kSwipeNotch) pointer(3, e, 0, 1);
  },
  up: function (e) {
    if (e.pointerId !== this.id) return;
    clearTimeout(this.timer);
    this.id = null;
    gestureFullscreen();
    if (!running()) return;
    if (this.long) {
      pointer(2, e, 2);
    } else if (!this.moved) {
      pointer(0, e, 0);
      pointer(1, e, 0);
      pointer(2, e, 0);
    }
  },
  cancel: function (e) {
    if (e.pointerId !== this.id) return;
    clearTimeout(this.timer);
    this.id = null;
    if (this.long && running()) pointer(2, e, 2);
  },
};
// No clicks the browser makes up from touches.
document.addEventListener('touchend', function (e) {
  if (e.cancelable && e.target.tagName !== 'BUTTON') e.preventDefault();
}, { capture: true, passive: false });

// A key or button held when the page loses the focus is released.
function release() {
  if (running()) Module._zorna_web_release();
}
window.addEventListener('blur', release);
document.addEventListener('visibilitychange', function () {
  if (document.visibilityState === 'hidden') release();
});
document.addEventListener('keydown', gestureFullscreen, true);

// ---- The address ----
// It follows the reader: a section or list replaces the address, an
// article pushes its own, so that the browser's Back leaves the article
// (as Esc does) and a copied address opens the same place. An address
// typed while the magazine runs starts it again there.
var place = null;        // where the reader is
var pushed = false;      // the address on view was pushed for an article
var backing = false;     // waiting for the Back that leaves a pushed article
function isArticle(p) {
  return p.indexOf('/') > 0;
}
function addressOf(p) {
  return location.pathname + location.search + '#' + p;
}
function showPlace(p) {
  if (isArticle(p)) {
    if (pushed) {
      history.replaceState({ zorna: p }, '', addressOf(p));
    } else {
      history.pushState({ zorna: p }, '', addressOf(p));
      pushed = true;
    }
  } else if (pushed) {
    pushed = false;
    backing = true;
    history.back();
  } else {
    history.replaceState({ zorna: p }, '', addressOf(p));
  }
}
Module.zornaPlace = function (p, routing) {
  if (routing || replaying || Module.zornaEnded || p === place) return;
  var first = place === null;
  place = p;
  window.zornaPlaceNow = p;
  if (backing) return;  // the Back's popstate shows it
  // Opened at an article: its list goes below it, for the Back.
  if (first && isArticle(p)) history.replaceState({ zorna: p.split('/')[0] }, '', addressOf(p.split('/')[0]));
  showPlace(p);
};
window.addEventListener('popstate', function (e) {
  if (replaying || Module.zornaEnded || place === null) return;
  if (backing) {
    backing = false;
    showPlace(place);
    return;
  }
  var p = e.state && e.state.zorna;
  if (!p) {
    location.reload();
    return;
  }
  if (pushed && !isArticle(p)) {
    // Back out of an article: Esc.
    pushed = false;
    Module._zorna_web_back();
    return;
  }
  history.replaceState({ zorna: place }, '', addressOf(place));
});

// ---- Offline ----
// After the first frame, a service worker keeps the page's files (sw.js).
function keepOffline() {
  if (!('serviceWorker' in navigator) || !window.isSecureContext) return;
  navigator.serviceWorker.register('sw.js').catch(function (e) {
    console.warn('no offline copy:', e.message);
  });
}

// ---- Sound ----
// An AudioWorklet plays the program's own mix, sample for sample: the page
// renders it in blocks and posts them through the node's port (no shared
// memory, so no special headers); the worklet tells how much it played and
// the page tops its queue up. Browsers start an audio context only on a
// gesture: the first click, tap or key (RUN!, Return in the options window)
// starts it. Until then the mix is pulled by the clock and dropped, as the
// desktop does without an audio device. Where the page has no AudioWorklet
// (a plain http address other than this machine's), a ScriptProcessorNode
// pulls the mix instead.
Module.zornaAudio = (function () {
  var kBlock = 1024;        // frames a message
  var kQueued = 4096;       // frames kept ahead of the output
  var kCheckFrames = 48000; // frames the check below covers
  var rate = 48000;
  var on = false;
  var ctx = null;
  var node = null;
  var ready = false;
  var buffer = 0;
  var bufferFrames = 0;
  var timer = 0;
  var last = 0;
  var owed = 0;
  var queued = 0;
  var tap = null;
  // FNV-1a of the first frames sent and of the first played, for tests.
  var sent = { frames: 0, hash: 0x811c9dc5 };
  var played = null;

  function render(frames) {
    if (frames > bufferFrames) {
      if (buffer) Module._free(buffer);
      buffer = Module._malloc(frames * 4);
      bufferFrames = frames;
    }
    Module._zorna_web_render_audio(buffer, frames);
    return HEAP16.subarray(buffer >> 1, (buffer >> 1) + frames * 2);
  }

  function note(pcm) {
    for (var k = 0; k < pcm.length && sent.frames < kCheckFrames; k += 2, sent.frames++) {
      sent.hash = Math.imul(sent.hash ^ (pcm[k] & 0xffff), 0x01000193) >>> 0;
      sent.hash = Math.imul(sent.hash ^ (pcm[k + 1] & 0xffff), 0x01000193) >>> 0;
    }
  }

  function playing() {
    return on && ready && ctx.state === 'running' && !Module.zornaEnded;
  }

  function feed() {
    for (; playing() && queued < kQueued; queued += kBlock) {
      var pcm = new Int16Array(render(kBlock));
      note(pcm);
      node.port.postMessage(pcm, [pcm.buffer]);
    }
  }

  function byClock() {
    var now = performance.now();
    if (on && !playing()) {
      owed += ((now - last) * rate) / 1000;
      var frames = Math.floor(owed);
      if (frames > 0) {
        render(frames);
        owed -= frames;
      }
    } else {
      owed = 0;
      feed();
    }
    last = now;
  }

  function connect(source) {
    tap = ctx.createAnalyser();
    tap.fftSize = 2048;
    source.connect(tap);
    tap.connect(ctx.destination);
  }

  function worklet() {
    ctx.audioWorklet.addModule('zorna-audio.js').then(function () {
      node = new AudioWorkletNode(ctx, 'zorna-output',
        { numberOfInputs: 0, numberOfOutputs: 1, outputChannelCount: [2], processorOptions: { check: kCheckFrames } });
      node.port.onmessage = function (e) {
        if (e.data.played) queued = Math.max(0, queued - e.data.played);
        if (e.data.check !== undefined) played = { frames: e.data.frames, hash: e.data.check };
        feed();
      };
      connect(node);
      ready = true;
      feed();
    }).catch(function (e) {
      console.error('no sound: ' + e.message);
    });
  }

  function scriptProcessor() {
    node = ctx.createScriptProcessor(1024, 0, 2);
    node.onaudioprocess = function (e) {
      var left = e.outputBuffer.getChannelData(0);
      var right = e.outputBuffer.getChannelData(1);
      if (!on || Module.zornaEnded) {
        left.fill(0);
        right.fill(0);
        return;
      }
      var pcm = render(left.length);
      for (var k = 0; k < left.length; k++) {
        left[k] = pcm[2 * k] / 32768;
        right[k] = pcm[2 * k + 1] / 32768;
      }
    };
    connect(node);
  }

  function gesture() {
    // A touch's press is no gesture yet, its release is.
    if (!on || (navigator.userActivation && !navigator.userActivation.isActive)) return;
    if (!ctx) {
      ctx = new AudioContext({ sampleRate: rate });
      if (ctx.audioWorklet) worklet();
      else scriptProcessor();
    }
    if (ctx.state !== 'running') ctx.resume();
  }
  document.addEventListener('keydown', gesture, true);
  document.addEventListener('pointerdown', gesture, true);
  document.addEventListener('pointerup', gesture, true);

  return {
    start: function (r) {
      rate = r;
      on = true;
      last = performance.now();
      if (!timer) timer = setInterval(byClock, 20);
    },
    stop: function () {
      on = false;
      if (timer) clearInterval(timer);
      timer = 0;
      if (ctx) ctx.suspend();
    },
    // For tests: the context's state, the loudest sample just played, and
    // the check of the first frames sent and played.
    state: function () {
      return ctx ? ctx.state : 'none';
    },
    output: function () {
      return !node ? 'none' : ready ? 'worklet' : 'script';
    },
    peak: function () {
      if (!tap) return 0;
      var data = new Float32Array(tap.fftSize);
      tap.getFloatTimeDomainData(data);
      var peak = 0;
      for (var k = 0; k < data.length; k++) peak = Math.max(peak, Math.abs(data[k]));
      return peak;
    },
    check: function () {
      return { sent: sent.frames >= kCheckFrames ? sent.hash : null, played: played && played.hash };
    },
  };
})();
window.zornaAudio = Module.zornaAudio;

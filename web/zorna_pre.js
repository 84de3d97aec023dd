// Runs before the program: its command line from the page's address, the
// canvas presentation, the audio output, the script replay and the trace.
//
//   index.html                     the magazine
//   index.html?script=URL          replays a runner script in real time
//   index.html?script=URL&trace=1  and keeps the trace (window.zornaTrace())
//   ...&headless=1                 the headless runner instead: virtual time,
//                                  no picture or sound, the page busy until
//                                  the script ends (for tests)
//   ...&audio=1                    also keeps what the audio device plays
//                                  (window.zornaFileHash('/run/audio.wav'))
var params = new URLSearchParams(location.search);
var canvas = document.getElementById('canvas');
Module.canvas = canvas;
Module.arguments = ['--progdir', '/zorna'];
if (params.get('script')) Module.arguments.push('--script', '/run/script.txt');
if (params.get('trace')) Module.arguments.push('--trace', '/run/trace.txt');
if (params.get('headless')) Module.arguments.push('--headless');
if (params.get('audio')) Module.arguments.push('--audio-out', '/run/audio.wav');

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
      document.getElementById('status').textContent = String(e);
    });
});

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

// The program's end (quit rather than onExit: the runtime stays alive for
// processes that still wait, and then it skips onExit). main() handing the
// thread to the browser at its first wait comes here too: not an end.
Module.quit = function (status, toThrow) {
  if (typeof Asyncify !== 'undefined' && Asyncify.currData) throw toThrow;
  Module.zornaEnded = true;
  window.zornaExitStatus = status;
  document.getElementById('status').textContent = 'The magazine has ended. Reload the page to read it again.';
  throw toThrow;
};

// Presentation: the picture at the largest whole factor of device pixels
// that fits the page, centred on black (the page's CSS centres the canvas).
var shown = { width: 640, height: 480 };
function factor() {
  var dpr = window.devicePixelRatio || 1;
  var f = Math.floor(Math.min((window.innerWidth * dpr) / shown.width, (window.innerHeight * dpr) / shown.height));
  return Math.max(1, f);
}
function fit() {
  var dpr = window.devicePixelRatio || 1;
  var f = factor();
  canvas.style.width = (shown.width * f) / dpr + 'px';
  canvas.style.height = (shown.height * f) / dpr + 'px';
}
// The picture pixel under a point of the page (CSS pixels): each shows as
// factor × factor device pixels. Left of and above the picture negative,
// right of and below it past its size.
Module.zornaPicturePoint = function (clientX, clientY) {
  var rect = canvas.getBoundingClientRect();
  var css = factor() / (window.devicePixelRatio || 1);
  return [Math.floor((clientX - rect.left) / css), Math.floor((clientY - rect.top) / css)];
};
window.addEventListener('resize', fit);
var context2d = null;
var image = null;
Module.zornaShow = function (rgba, width, height, ownScreen) {
  if (canvas.width !== width || canvas.height !== height || !image) {
    canvas.width = width;
    canvas.height = height;
    context2d = canvas.getContext('2d');
    image = context2d.createImageData(width, height);
    shown = { width: width, height: height };
    fit();
    document.getElementById('status').textContent = '';
  }
  image.data.set(rgba);
  context2d.putImageData(image, 0, 0);
  // FULLSCREEN MODE: the magazine's own screen takes the browser's full
  // screen (the click on RUN! is the gesture the browser asks for).
  if (ownScreen && !document.fullscreenElement && !Module.zornaFullscreenAsked) {
    Module.zornaFullscreenAsked = true;
    var el = document.documentElement;
    if (el.requestFullscreen) el.requestFullscreen().catch(function () {});
  }
  window.zornaFrames = (window.zornaFrames || 0) + 1;
};

// Audio: a ScriptProcessorNode pulls the program's mix. Browsers start an
// audio context only on a gesture: the first click or key (RUN!, Return in
// the options window) starts it. Until then the mix is pulled by the clock
// and dropped, as the desktop does without an audio device.
Module.zornaAudio = (function () {
  var rate = 48000;
  var on = false;
  var ctx = null;
  var node = null;
  var buffer = 0;
  var bufferFrames = 0;
  var timer = 0;
  var last = 0;
  var owed = 0;
  var tap = null;

  function render(frames) {
    if (frames > bufferFrames) {
      if (buffer) Module._free(buffer);
      buffer = Module._malloc(frames * 4);
      bufferFrames = frames;
    }
    Module._zorna_web_render_audio(buffer, frames);
    return HEAP16.subarray(buffer >> 1, (buffer >> 1) + frames * 2);
  }

  function byClock() {
    var now = performance.now();
    if (on && (!ctx || ctx.state !== 'running')) {
      owed += ((now - last) * rate) / 1000;
      var frames = Math.floor(owed);
      if (frames > 0) {
        render(frames);
        owed -= frames;
      }
    } else {
      owed = 0;
    }
    last = now;
  }

  function gesture() {
    if (!on) return;
    if (!ctx) {
      ctx = new AudioContext({ sampleRate: rate });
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
      tap = ctx.createAnalyser();
      tap.fftSize = 2048;
      node.connect(tap);
      tap.connect(ctx.destination);
    }
    if (ctx.state !== 'running') ctx.resume();
  }
  document.addEventListener('keydown', gesture, true);
  document.addEventListener('mousedown', gesture, true);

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
    // For tests: the context's state and the loudest sample just played.
    state: function () {
      return ctx ? ctx.state : 'none';
    },
    peak: function () {
      if (!tap) return 0;
      var data = new Float32Array(tap.fftSize);
      tap.getFloatTimeDomainData(data);
      var peak = 0;
      for (var k = 0; k < data.length; k++) peak = Math.max(peak, Math.abs(data[k]));
      return peak;
    },
  };
})();
window.zornaAudio = Module.zornaAudio;

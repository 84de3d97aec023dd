// The page's side of the browser backend, linked into zorna.js: the
// picture, the waits for the display's frames, the address, and the audio
// output.
mergeInto(LibraryManager.library, {
  zorna_web_present: function (rgba, width, height, ownScreen) {
    Module.zornaShow(HEAPU8.subarray(rgba, rgba + width * height * 4), width, height, ownScreen);
  },

  // Resumes with the display's next frame, or after timeoutMs when the
  // browser draws none (a hidden tab).
  zorna_web_wait_frame__deps: ['$Asyncify'],
  zorna_web_wait_frame: function (timeoutMs) {
    return Asyncify.handleSleep(function (wakeUp) {
      var done = false;
      var go = function () {
        if (done) return;
        done = true;
        wakeUp();
      };
      requestAnimationFrame(go);
      setTimeout(go, timeoutMs);
    });
  },

  zorna_web_has_focus: function () {
    return document.hasFocus() ? 1 : 0;
  },

  zorna_web_address: function (out, size) {
    stringToUTF8(Module.zornaAddress || '', out, size);
  },

  zorna_web_place: function (place, routing) {
    Module.zornaPlace(UTF8ToString(place), routing !== 0);
  },

  zorna_web_start_audio: function (rate) {
    Module.zornaAudio.start(rate);
  },

  zorna_web_stop_audio: function () {
    Module.zornaAudio.stop();
  },
});

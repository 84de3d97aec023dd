// The browser's audio output: a Web Audio node on the page pulls the
// device's mix (48000 Hz, 16-bit stereo) whenever it needs more; while the
// page's audio context is not running (before the first click or key), the
// page pulls the same amounts by the clock, so that the device keeps time.
#include <emscripten.h>

#include "platform/audio_device/filter.h"
#include "platform/backends/web/audio.h"

extern "C" {
void zorna_web_start_audio(int rate);
void zorna_web_stop_audio();
}

namespace zorna::platform {
namespace {
RenderFrames g_render = nullptr;
}  // namespace

void start_web_audio(RenderFrames render) {
  g_render = render;
  zorna_web_start_audio(kMixRate);
}

void stop_web_audio() {
  g_render = nullptr;
  zorna_web_stop_audio();
}

}  // namespace zorna::platform

// Called by the page: frames of interleaved stereo into out.
extern "C" EMSCRIPTEN_KEEPALIVE void zorna_web_render_audio(int16_t* out, int frames) {
  if (zorna::platform::g_render) zorna::platform::g_render(out, frames);
}

#include "support/headless_display.h"

#include <stdexcept>

#include "app/app.h"
#include "platform/runtime.h"
#include "platform/trace.h"
#include "render/render.h"

namespace zorna::test {

HeadlessDisplay::HeadlessDisplay(const std::string& progdir, const std::string& script) {
  platform::RunOptions options;
  options.progdir = progdir;
  platform::start_headless_for_tests(options, script);
  platform::capture_trace(true);
  window_mode = 1;
  fullscreen_mode = 0;
  alp_val = 0.99f;
  if (!open_display()) throw std::runtime_error("display did not open");
  context = W3D_CreateContext(&CError, bm, 0, 2, true);
  if (!context) throw std::runtime_error("no render context");
  initial_states();
  drawing_states();
}

HeadlessDisplay::~HeadlessDisplay() {
  // The context was created on bm, so it goes before the display closes.
  W3D_DestroyContext(context);
  context = nullptr;
  close_display();
  window_mode = 0;
  platform::stop_headless_for_tests();
}

uint32_t HeadlessDisplay::back(int px, int py) const {
  W3D_WaitIdle(context);  // the draws made so far, finished
  return bm->pixels[static_cast<size_t>(py) * bm->width + px];
}

uint32_t HeadlessDisplay::shown(int px, int py) const {
  const BitMap* v = window->RPort->bitmap;
  return v->pixels[static_cast<size_t>(py) * v->width + px];
}

}  // namespace zorna::test

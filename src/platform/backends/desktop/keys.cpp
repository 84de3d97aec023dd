#include "platform/backends/desktop/keys.h"

#include <cstdio>

#include "platform/capture/video_module.h"
#include "platform/base/user_dirs.h"
#include "platform/capture/recorder.h"
#include "platform/capture/screenshot.h"

namespace zorna::platform {
namespace {

void screenshot(Window* w) {
  std::string path = dated_file(user_dir("XDG_PICTURES_DIR", "Pictures"), ".png"), why;
  if (write_png(path, w, &why))
    std::fprintf(stderr, "zorna: screenshot %s\n", path.c_str());
  else
    std::fprintf(stderr, "zorna: cannot write screenshot %s: %s\n", path.c_str(), why.c_str());
}

void toggle_recording() {
  if (recording()) {
    stop_recording();  // its line comes once the file is complete
    return;
  }
  if (!video_module_ready_or_say_once()) return;  // the magazine goes on without recording
  std::string path = dated_file(user_dir("XDG_VIDEOS_DIR", "Videos"), ".mkv");
  std::string why;
  if (start_recording(path, true, true, &why))
    std::fprintf(stderr, "zorna: recording to %s (Pause stops it)\n", path.c_str());
  else
    std::fprintf(stderr, "zorna: cannot record to %s: %s\n", path.c_str(), why.c_str());
}

}  // namespace

bool DesktopKeys::handle(const SDL_Event& e, DesktopWindow* target) {
  if (e.type != SDL_KEYDOWN && e.type != SDL_KEYUP) return false;
  const bool down = e.type == SDL_KEYDOWN;
  const bool first = down && !e.key.repeat;
  switch (e.key.keysym.scancode) {
    case SDL_SCANCODE_PAUSE:
      if (first) toggle_recording();
      return true;
    case SDL_SCANCODE_PRINTSCREEN:
      if (first && target) screenshot(target->window());
      return true;
    case SDL_SCANCODE_RETURN:
      if (down && (e.key.keysym.mod & KMOD_ALT)) {
        if (first && target) target->toggle_fullscreen();
        return_taken_ = true;
        return true;
      }
      if (!down && return_taken_) {
        return_taken_ = false;
        return true;
      }
      return false;
    default: return false;
  }
}

}  // namespace zorna::platform

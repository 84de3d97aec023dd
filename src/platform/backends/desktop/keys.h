// The desktop's own keys, which the magazine never receives: Pause starts
// and stops a recording, Print Screen writes the frame on view as PNG,
// Alt+Return switches the window between a window and full screen.
// Main thread only.
#pragma once

#include <SDL.h>

#include "platform/backends/desktop/window.h"

namespace zorna::platform {

class DesktopKeys {
 public:
  // Acts on one of the keys; true when the event was one of them (so it is
  // not the magazine's).
  bool handle(const SDL_Event& event, DesktopWindow* target);

 private:
  bool return_taken_ = false;  // the press of Alt+Return: its release goes too
};

}  // namespace zorna::platform

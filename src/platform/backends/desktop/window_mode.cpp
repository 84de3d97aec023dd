// Switching a window between a window and full screen at any time.
#include "platform/backends/desktop/window.h"

namespace zorna::platform {

void DesktopWindow::toggle_fullscreen() {
  if (!fullscreen_) {
    // Covering the display first does it where no window manager acts on
    // the full-screen state.
    SDL_Rect bounds;
    if (SDL_GetDisplayBounds(workbench_.display, &bounds) != 0) bounds = workbench_.usable;
    SDL_SetWindowPosition(sdl_, bounds.x, bounds.y);
    SDL_SetWindowSize(sdl_, bounds.w, bounds.h);
    SDL_SetWindowFullscreen(sdl_, SDL_WINDOW_FULLSCREEN_DESKTOP);
  } else {
    SDL_SetWindowFullscreen(sdl_, 0);
    const int width = window_->Width * workbench_.scale, height = window_->Height * workbench_.scale;
    SDL_SetWindowSize(sdl_, width, height);
    // A window of an own screen has no place on the Workbench: centred.
    const bool own = window_->WScreen && window_->WScreen->own;
    const int x = own ? workbench_.usable.x + (workbench_.usable.w - width) / 2
                      : workbench_.usable.x + window_->LeftEdge * workbench_.scale;
    const int y = own ? workbench_.usable.y + (workbench_.usable.h - height) / 2
                      : workbench_.usable.y + window_->TopEdge * workbench_.scale;
    SDL_SetWindowPosition(sdl_, x, y);
  }
  fullscreen_ = !fullscreen_;
  present();
}

}  // namespace zorna::platform

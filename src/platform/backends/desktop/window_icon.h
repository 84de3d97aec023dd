// The windows' icon, so that task bars and window switchers show the same
// icon as the desktop's menu. Main thread only.
#pragma once

#include <SDL.h>

namespace zorna::platform {

// Gives the window the menu's icon (zorna.png, 64 × 64), from where it is
// installed relative to the program: the build tree's icons/64x64/, an
// installation's ../share/icons/hicolor/64x64/apps/. Without that file the
// window keeps the desktop's default icon.
void set_window_icon(SDL_Window* window);

}  // namespace zorna::platform

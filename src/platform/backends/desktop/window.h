// One of the program's windows on the desktop: an SDL window with its
// renderer and the texture its frames go through. Main thread only.
#pragma once

#include <SDL.h>

#include <chrono>

#include "platform/backends/desktop/geometry.h"
#include "platform/intuition.h"

namespace zorna::platform {

// The "Workbench" screen: the usable part of the display the program starts
// on, measured in the program's pixels at the window scale.
struct Workbench {
  int display = 0;
  SDL_Rect usable{};  // desktop pixels
  int scale = 1;
  int width() const { return usable.w / scale; }
  int height() const { return usable.h / scale; }
};

class DesktopWindow {
 public:
  // Opens the window: on the Workbench at the window's position and scale,
  // or, for a window on a screen of the program's own, full screen on the
  // Workbench's display. False when SDL cannot make it.
  bool open(Window* window, const Workbench& workbench);
  ~DesktopWindow();

  Window* window() const { return window_; }
  uint32_t id() const { return id_; }
  bool fullscreen() const { return fullscreen_; }
  bool has_focus() const;
  // Whether presenting waits for the display's vertical blank.
  bool paced_by_display() const { return paced_by_display_; }

  // Shows the window's bitmap, scaled without smoothing, on black.
  void present();
  // Between a window and full screen on the Workbench's display (Alt+Return);
  // back in a window, it is at its place and scale again.
  void toggle_fullscreen();
  // The picture pixel under a point of the window (SDL window coordinates).
  void to_picture(int wx, int wy, int* px, int* py) const;

  // Moving the window with the mouse, from a press at (wx, wy) of the
  // window until the release.
  void start_drag(int wx, int wy);
  void drag();
  void end_drag() { dragging_ = false; }
  bool dragging() const { return dragging_; }
  // The desktop moved the window: its position on the Workbench follows.
  void moved(int x, int y);

 private:
  Placement placement(int area_width, int area_height) const;
  void note_present();

  Window* window_ = nullptr;
  Workbench workbench_;
  bool fullscreen_ = false;
  SDL_Window* sdl_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  uint32_t id_ = 0;
  bool paced_by_display_ = false;
  std::chrono::steady_clock::duration frame_period_{};
  std::chrono::steady_clock::time_point last_present_{};
  int quick_presents_ = 0;
  bool dragging_ = false;
  int grab_x_ = 0, grab_y_ = 0;  // the press, in the window
};

}  // namespace zorna::platform

#include "platform/backends/desktop/window.h"

#include <algorithm>

#include "platform/backends/desktop/window_icon.h"

namespace zorna::platform {

namespace {

// Prefers the GLES2 renderer: it uploads a frame's 32-bit pixels as they
// are and swaps the channels in its shader, where the GL renderer has the
// driver convert them on every upload (on a software GL that upload costs
// three times a plain copy). Any other renderer serves where GLES2 fails,
// and a renderer the user names in SDL_RENDER_DRIVER is taken as named.
SDL_Renderer* create_renderer(SDL_Window* window, uint32_t flags) {
  if (!SDL_GetHint(SDL_HINT_RENDER_DRIVER)) {
    for (int n = 0; n < SDL_GetNumRenderDrivers(); ++n) {
      SDL_RendererInfo info{};
      if (SDL_GetRenderDriverInfo(n, &info) != 0 || SDL_strcmp(info.name, "opengles2") != 0) continue;
      if (SDL_Renderer* r = SDL_CreateRenderer(window, n, flags)) return r;
    }
  }
  return SDL_CreateRenderer(window, -1, flags);
}

}  // namespace

bool DesktopWindow::open(Window* window, const Workbench& workbench) {
  window_ = window;
  workbench_ = workbench;
  fullscreen_ = window->WScreen && window->WScreen->own;
  uint32_t flags = SDL_WINDOW_HIDDEN;
  if (window->Flags & WFLG_BORDERLESS) flags |= SDL_WINDOW_BORDERLESS;
  int x = 0, y = 0, width = 0, height = 0;
  if (fullscreen_) {
    SDL_Rect bounds;
    if (SDL_GetDisplayBounds(workbench.display, &bounds) != 0) bounds = workbench.usable;
    x = static_cast<int>(SDL_WINDOWPOS_CENTERED_DISPLAY(workbench.display));
    y = static_cast<int>(SDL_WINDOWPOS_CENTERED_DISPLAY(workbench.display));
    width = bounds.w;
    height = bounds.h;
    flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  } else {
    x = workbench.usable.x + window->LeftEdge * workbench.scale;
    y = workbench.usable.y + window->TopEdge * workbench.scale;
    width = window->Width * workbench.scale;
    height = window->Height * workbench.scale;
  }
  sdl_ = SDL_CreateWindow(window->title.c_str(), x, y, width, height, flags);
  if (!sdl_) return false;
  set_window_icon(sdl_);
  renderer_ = create_renderer(sdl_, SDL_RENDERER_PRESENTVSYNC);
  if (!renderer_) renderer_ = create_renderer(sdl_, 0);
  if (!renderer_) return false;
  texture_ =
      SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, window->Width, window->Height);
  if (!texture_) return false;
  SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);

  SDL_RendererInfo info{};
  SDL_GetRendererInfo(renderer_, &info);
  SDL_DisplayMode mode{};
  int refresh = SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(sdl_), &mode) == 0 ? mode.refresh_rate : 0;
  paced_by_display_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) && refresh > 0;
  frame_period_ = std::chrono::nanoseconds(1'000'000'000 / std::max(refresh, 1));
  id_ = SDL_GetWindowID(sdl_);
  SDL_ShowWindow(sdl_);
  SDL_RaiseWindow(sdl_);
  present();
  return true;
}

DesktopWindow::~DesktopWindow() {
  if (texture_) SDL_DestroyTexture(texture_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (sdl_) SDL_DestroyWindow(sdl_);
}

bool DesktopWindow::has_focus() const { return sdl_ && SDL_GetKeyboardFocus() == sdl_; }

Placement DesktopWindow::placement(int area_width, int area_height) const {
  return place_picture(area_width, area_height, window_->Width, window_->Height);
}

void DesktopWindow::present() {
  const BitMap* bm = window_->RPort->bitmap;
  SDL_UpdateTexture(texture_, nullptr, bm->pixels.data(), bm->width * static_cast<int>(sizeof(uint32_t)));
  int width = 0, height = 0;
  SDL_GetRendererOutputSize(renderer_, &width, &height);
  Placement p = placement(width, height);
  SDL_Rect dst{p.x, p.y, bm->width * p.factor, bm->height * p.factor};
  // Black around the picture only where it leaves some of the output bare.
  if (dst.x > 0 || dst.y > 0 || dst.x + dst.w < width || dst.y + dst.h < height) {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
  }
  SDL_RenderCopy(renderer_, texture_, nullptr, &dst);
  SDL_RenderPresent(renderer_);
  note_present();
}

// A display that claims vertical-blank waits but presents far faster than
// its refresh rate gives none: its frames are paced by the clock instead.
void DesktopWindow::note_present() {
  auto now = std::chrono::steady_clock::now();
  if (paced_by_display_) {
    quick_presents_ = now - last_present_ < frame_period_ / 2 ? quick_presents_ + 1 : 0;
    if (quick_presents_ >= 20) {
      paced_by_display_ = false;
      SDL_RenderSetVSync(renderer_, 0);
    }
  }
  last_present_ = now;
}

void DesktopWindow::to_picture(int wx, int wy, int* px, int* py) const {
  int width = 0, height = 0, out_width = 0, out_height = 0;
  SDL_GetWindowSize(sdl_, &width, &height);
  SDL_GetRendererOutputSize(renderer_, &out_width, &out_height);
  // Window points to output pixels (they differ on high-density displays).
  int ox = width > 0 ? floor_div(wx * out_width, width) : wx;
  int oy = height > 0 ? floor_div(wy * out_height, height) : wy;
  area_to_picture(placement(out_width, out_height), ox, oy, px, py);
  if (fullscreen_) {
    // The pointer cannot leave an own screen.
    *px = std::clamp(*px, 0, window_->Width - 1);
    *py = std::clamp(*py, 0, window_->Height - 1);
  }
}

// The window keeps the point of the press under the pointer. That point is
// where the press was, not where the pointer is by the time the press is
// handled; the pointer is asked where it is now at each move.
void DesktopWindow::start_drag(int wx, int wy) {
  grab_x_ = wx;
  grab_y_ = wy;
  dragging_ = true;
}

void DesktopWindow::drag() {
  int gx = 0, gy = 0;
  SDL_GetGlobalMouseState(&gx, &gy);
  int x = gx - grab_x_;
  int y = gy - grab_y_;
  SDL_SetWindowPosition(sdl_, x, y);
  moved(x, y);
}

void DesktopWindow::moved(int x, int y) {
  if (fullscreen_) return;
  window_->LeftEdge = floor_div(x - workbench_.usable.x, workbench_.scale);
  window_->TopEdge = floor_div(y - workbench_.usable.y, workbench_.scale);
}

}  // namespace zorna::platform

// Screens, windows and their input ports.
#include "platform/intuition.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

#include "platform/base/fault.h"
#include "platform/windows/backend.h"
#include "platform/windows/input.h"
#include "platform/windows/trace_events.h"

namespace zorna {
namespace {

std::vector<Window*> g_windows;
Screen g_workbench;
int g_workbench_locks = 0;

BitMap* new_bitmap(int32_t width, int32_t height) {
  auto bm = std::make_unique<BitMap>();
  bm->width = width;
  bm->height = height;
  bm->depth = 32;
  bm->pixels.assign(static_cast<size_t>(std::max(width, 0)) * std::max(height, 0), 0u);
  return bm.release();
}

BitMap g_screen_depth{0, 0, 32, {}};

Window* window_of(MsgPort* port) {
  for (Window* w : g_windows)
    if (w->UserPort == port) return w;
  return nullptr;
}

// A window's port: a look into it takes the input that is due first; a
// message taken is counted and traced; a wait is the backend's.
void before_get(MsgPort*) { platform::backend().poll(); }
void taken(MsgPort*, Message* m) {
  platform::count_message_taken();
  platform::trace_message(static_cast<const IntuiMessage*>(m));
}
void wait_port(MsgPort* port) {
  if (Window* w = window_of(port)) platform::backend().wait_input(w);
}
constexpr PortHooks kWindowPort{before_get, taken, wait_port};

void free_window(Window* w) {
  if (w->UserPort) {
    while (Message* m = w->UserPort->queue.empty() ? nullptr : w->UserPort->queue.front()) {
      w->UserPort->queue.pop_front();
      delete m;
    }
    delete w->UserPort;
  }
  if (w->RPort) {
    delete w->RPort->bitmap;
    delete w->RPort;
  }
  delete w;
}

}  // namespace

Screen* LockPubScreen(const char* name) {
  if (!name || std::strcmp(name, "Workbench") != 0 || platform::fault_set("pubscreen")) return nullptr;
  int width = 0, height = 0;
  if (!platform::backend().desktop_size(&width, &height)) return nullptr;
  g_workbench.Width = static_cast<int16_t>(width);
  g_workbench.Height = static_cast<int16_t>(height);
  g_workbench.WBorLeft = 4;
  g_workbench.WBorTop = 2;
  g_workbench.FontHeight = 8;
  g_workbench.bitmap = &g_screen_depth;
  g_workbench.own = false;
  ++g_workbench_locks;
  return &g_workbench;
}

void UnlockPubScreen(const char*, Screen* screen) {
  if (screen == &g_workbench && g_workbench_locks > 0) --g_workbench_locks;
}

Screen* OpenScreenTags(uint32_t, int32_t width, int32_t height, int32_t depth, int32_t* error) {
  if (auto code = platform::fault_code("screen")) {
    if (error) *error = *code;
    return nullptr;
  }
  auto* sc = new (std::nothrow) Screen();
  if (!sc) {
    if (error) *error = 0;
    return nullptr;
  }
  sc->Width = static_cast<int16_t>(width);
  sc->Height = static_cast<int16_t>(height);
  sc->bitmap = &g_screen_depth;
  sc->own = true;
  (void)depth;
  if (error) *error = 0;
  return sc;
}

void CloseScreen(Screen* screen) {
  if (screen && screen->own) delete screen;
}

Window* OpenWindowTagList(const NewWindow& nw) {
  const char* fault = nw.gadgets ? "options-window" : "window";
  if (platform::fault_set(fault) || !nw.screen || nw.width <= 0 || nw.height <= 0) return nullptr;
  // Without memory for it, the window cannot be opened.
  auto* w = new (std::nothrow) Window();
  if (!w) return nullptr;
  try {
    w->LeftEdge = nw.left;
    w->TopEdge = nw.top;
    w->Width = nw.width;
    w->Height = nw.height;
    w->WScreen = nw.screen;
    w->IDCMPFlags = nw.idcmp;
    w->Flags = nw.flags;
    w->title = nw.title ? nw.title : "";
    w->FirstGadget = nw.gadgets;
    w->drag_bar = nw.drag_bar;
    w->RPort = new RastPort();
    w->RPort->bitmap = new_bitmap(nw.width, nw.height);
    w->UserPort = new MsgPort();
    w->UserPort->hooks = &kWindowPort;
    g_windows.reserve(g_windows.size() + 1);
  } catch (const std::bad_alloc&) {
    free_window(w);
    return nullptr;
  }
  if (!platform::backend().open_window(w)) {
    free_window(w);
    return nullptr;
  }
  g_windows.push_back(w);
  return w;
}

void CloseWindow(Window* window) {
  if (!window) return;
  platform::backend().close_window(window);
  g_windows.erase(std::remove(g_windows.begin(), g_windows.end(), window), g_windows.end());
  free_window(window);
}

void ClipBlit(const BitMap* src, Window* window) {
  if (!src || !window) return;
  BitMap* dst = window->RPort->bitmap;
  int32_t w = std::min(src->width, dst->width);
  int32_t h = std::min(src->height, dst->height);
  for (int32_t row = 0; row < h; ++row)
    std::memcpy(&dst->pixels[static_cast<size_t>(row) * dst->width], &src->pixels[static_cast<size_t>(row) * src->width],
                static_cast<size_t>(w) * sizeof(uint32_t));
  platform::note_presented_window(window);
  platform::backend().show(window);
}

void WritePixelArray(const uint8_t* src, int32_t src_x, int32_t src_y, int32_t src_mod, RastPort* rp,
                     int32_t dest_x, int32_t dest_y, int32_t width, int32_t height) {
  if (!src || !rp || !rp->bitmap) return;
  BitMap& bm = *rp->bitmap;
  for (int32_t r = 0; r < height; ++r) {
    int32_t dy = dest_y + r;
    if (dy < 0 || dy >= bm.height) continue;
    const uint8_t* p = src + static_cast<size_t>(src_y + r) * src_mod + static_cast<size_t>(src_x) * 3;
    for (int32_t c = 0; c < width; ++c, p += 3) {
      int32_t dx = dest_x + c;
      if (dx < 0 || dx >= bm.width) continue;
      bm.pixels[static_cast<size_t>(dy) * bm.width + dx] = uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
    }
  }
}

void SetAPen(RastPort*, uint32_t) {}
void SetDrMd(RastPort*, uint32_t) {}

}  // namespace zorna

namespace zorna::platform {

Window* input_window() { return g_windows.empty() ? nullptr : g_windows.back(); }

}  // namespace zorna::platform

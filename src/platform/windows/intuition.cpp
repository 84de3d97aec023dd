// Screens, windows, input messages and the gadget toolkit's state.
#include "platform/intuition.h"

#include <stb_image_write.h>

#include <algorithm>
#include <atomic>
#include <cstring>

#include "platform/windows/backend.h"
#include "platform/base/fault.h"

namespace zorna {
namespace {

std::vector<Window*> g_windows;
Screen g_workbench;
int g_workbench_locks = 0;
int g_visual_info_token = 0;

BitMap* new_bitmap(int32_t width, int32_t height) {
  auto* bm = new BitMap();
  bm->width = width;
  bm->height = height;
  bm->depth = 32;
  bm->pixels.assign(static_cast<size_t>(std::max(width, 0)) * std::max(height, 0), 0u);
  return bm;
}

BitMap g_screen_depth{0, 0, 32, {}};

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
  auto* sc = new Screen();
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
  auto* w = new Window();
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
  w->UserPort->window = w;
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

void* GetVisualInfoA(Screen* screen) {
  if (!screen || platform::fault_set("visualinfo")) return nullptr;
  return &g_visual_info_token;
}

void FreeVisualInfo(void*) {}

Gadget* CreateContext(Gadget** glist) {
  *glist = nullptr;
  if (platform::fault_set("gadget-context")) return nullptr;
  auto* g = new Gadget();
  g->context = true;
  *glist = g;
  return g;
}

Gadget* CreateGadgetA(uint32_t kind, Gadget* previous, const NewGadget* ng, const char* const* entries) {
  if (!previous || !ng || platform::fault_set("gadget")) return nullptr;
  auto* g = new Gadget();
  g->kind = kind;
  g->LeftEdge = ng->ng_LeftEdge;
  g->TopEdge = ng->ng_TopEdge;
  g->Width = ng->ng_Width;
  g->Height = ng->ng_Height;
  g->GadgetID = ng->ng_GadgetID;
  g->label = ng->ng_GadgetText ? ng->ng_GadgetText : "";
  g->label_place = ng->ng_Flags;
  for (const char* const* e = entries; e && *e; ++e) g->entries.emplace_back(*e);
  previous->NextGadget = g;
  return g;
}

// Frees the toolkit's gadgets of a list; gadgets the program made itself
// (the drag area) stay the program's to free.
void FreeGadgets(Gadget* glist) {
  Gadget* g = glist;
  while (g) {
    Gadget* next = g->NextGadget;
    if (g->context || g->kind != 0) delete g;
    g = next;
  }
}

int32_t cycle_active(const Gadget* gadget) { return gadget ? gadget->active : 0; }

void set_gadget_disabled(Gadget* gadget, Window* window, bool disabled) {
  if (!gadget) return;
  gadget->disabled = disabled;
  if (window) GT_RefreshWindow(window);
}

void AddGadget(Window* window, Gadget* gadget, int32_t) {
  if (!window || !gadget) return;
  gadget->NextGadget = nullptr;
  Gadget** link = &window->FirstGadget;
  while (*link) link = &(*link)->NextGadget;
  *link = gadget;
}

void GT_RefreshWindow(Window* window) {
  if (!window) return;
  platform::draw_gadgets(window);
  platform::backend().show(window);
}

IntuiMessage* GT_GetIMsg(MsgPort* port) { return static_cast<IntuiMessage*>(GetMsg(port)); }
void GT_ReplyIMsg(IntuiMessage* message) { ReplyMsg(message); }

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

namespace {
std::atomic<long> g_messages_taken{0};
}

long messages_taken() { return g_messages_taken.load(); }
void count_message_taken() { ++g_messages_taken; }

Window* input_window() { return g_windows.empty() ? nullptr : g_windows.back(); }

void post_input(Window* window, uint32_t cls, uint16_t code, uint16_t qualifier, int16_t mx, int16_t my,
                Gadget* gadget) {
  // A window gets only the classes it asked for, and the desktop's close
  // request in any case: the program turns that into a quit.
  if (!window || (!(window->IDCMPFlags & cls) && cls != IDCMP_CLOSEWINDOW)) return;
  auto* m = new IntuiMessage();
  m->Class = cls;
  m->Code = code;
  m->Qualifier = qualifier;
  m->MouseX = mx;
  m->MouseY = my;
  m->IAddress = gadget;
  m->IDCMPWindow = window;
  PutMsg(window->UserPort, m);
}

bool port_holds(Window* window, uint32_t cls) {
  std::lock_guard<std::mutex> g(window->UserPort->lock);
  for (Message* m : window->UserPort->queue)
    if (static_cast<IntuiMessage*>(m)->Class == cls) return true;
  return false;
}

bool port_empty(Window* window) {
  std::lock_guard<std::mutex> g(window->UserPort->lock);
  return window->UserPort->queue.empty();
}

void frame_rgb(const Window* window, std::vector<uint8_t>* out) {
  const BitMap* bm = window ? window->RPort->bitmap : nullptr;
  int32_t w = bm ? bm->width : 640, h = bm ? bm->height : 480;
  out->assign(static_cast<size_t>(w) * h * 3, 0);
  if (!bm) return;
  uint8_t* p = out->data();
  for (uint32_t px : bm->pixels) {
    *p++ = static_cast<uint8_t>(px >> 16);
    *p++ = static_cast<uint8_t>(px >> 8);
    *p++ = static_cast<uint8_t>(px);
  }
}

bool write_png(const std::string& path, const Window* window) {
  std::vector<uint8_t> rgb;
  frame_rgb(window, &rgb);
  int32_t w = window ? window->RPort->bitmap->width : 640;
  int32_t h = window ? window->RPort->bitmap->height : 480;
  return stbi_write_png(path.c_str(), w, h, 3, rgb.data(), w * 3) != 0;
}

}  // namespace zorna::platform

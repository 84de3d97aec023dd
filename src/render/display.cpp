// Opening the 640 x 480 display (a window on the desktop or on an own
// screen, over a back buffer), presenting frames and discarding input.
#include <cstdio>

#include "platform/clock.h"
#include "platform/trace.h"
#include "render/render.h"
#include "state/run_settings.h"

namespace zorna {

Screen* screen = nullptr;
Window* window = nullptr;
BitMap* bm = nullptr;
RastPort bufferrastport;
int16_t dragbar_value = 0;
uint32_t ScreenBits = 0;
uint32_t flags = 0;
int32_t OpenErr = 0;

namespace {

bool open_window_mode() {
  screen = LockPubScreen("Workbench");
  if (!screen) return false;
  x = screen->Width;
  y = screen->Height;
  dragbar_value = 1;
  return true;
}

// The desktop gives the full screen: there is no mode to choose.
bool open_fullscreen_mode() {
  dragbar_value = 0;
  screen = OpenScreenTags(0, 640, 480, 32, &OpenErr);
  if (!screen) {
    std::fprintf(stderr, "Unable to open screen. Reason: Error code %d\n", static_cast<int>(OpenErr));
    return false;
  }
  x = screen->Width;
  y = screen->Height;
  return true;
}

bool open_the_window() {
  NewWindow nw;
  nw.left = x / 2 - 320;
  nw.top = y / 2 - 240;
  nw.width = 640;
  nw.height = 480;
  nw.title = "The Zorna #1";
  nw.activate = true;
  nw.close_gadget = false;
  nw.drag_bar = dragbar_value != 0;
  nw.flags = 0x10A00;
  nw.idcmp = IDCMP_MOUSEBUTTONS | IDCMP_MOUSEMOVE | IDCMP_RAWKEY | IDCMP_INTUITICKS;
  nw.screen = screen;
  window = OpenWindowTagList(nw);
  if (!window) {
    std::puts("Unable to open window");
    return false;
  }
  return true;
}

bool open_back_buffer() {
  InitRastPort(&bufferrastport);
  ScreenBits = static_cast<uint32_t>(window->WScreen->bitmap ? window->WScreen->bitmap->depth : 32);
  flags = BMF_DISPLAYABLE | BMF_MINPLANES;
  bufferrastport.bitmap = AllocBitMap(640, 480, static_cast<int32_t>(ScreenBits), flags, window->WScreen->bitmap);
  if (!bufferrastport.bitmap) {
    std::puts("No Bitmap");
    return false;
  }
  bm = bufferrastport.bitmap;
  return true;
}

// Waits for the vertical blank, finishes the drawing, copies the whole back
// buffer to the window and leaves r in force for the next drawing.
void present(RenderContext c, const char* fn, const ClipRect& r) {
  WaitTOF();
  W3D_FlushFrame(c);
  W3D_WaitIdle(c);
  ClipBlit(bm, window);
  platform::trace_present(fn);
  W3D_SetScissor(c, &r);
  W3D_SetDrawRegion(c, bm, 0, &r);
}

}  // namespace

bool open_display() {
  bool ok = fullscreen_mode == 1 ? open_fullscreen_mode() : open_window_mode();
  return ok && open_the_window() && open_back_buffer();
}

void close_display() {
  if (bm) {
    Delay(10);
    WaitBlit();
    FreeBitMap(bm);
    bm = nullptr;
    bufferrastport.bitmap = nullptr;
  }
  if (window) {
    CloseWindow(window);
    window = nullptr;
  }
  if (screen) {
    if (screen->own)
      CloseScreen(screen);
    else
      UnlockPubScreen(nullptr, screen);
    screen = nullptr;
  }
}

void SwitchDisplay(RenderContext c, Screen*) { present(c, "SwitchDisplay", SwiDisp); }
void SwitchDisplayText(RenderContext c, Screen*) { present(c, "SwitchDisplayText", s); }
void SwitchDisplayMenu(RenderContext c, Screen*) { present(c, "SwitchDisplayMenu", menuclip_s); }
void SwitchDisplayOptions(RenderContext c, Screen*) { present(c, "SwitchDisplayOptions", options_s); }
void SwitchDisplayDownPanel(RenderContext c, Screen*) { present(c, "SwitchDisplayDownPanel", DownPanel); }

void disable_idcmp_cashing() {
  while (Message* m = GetMsg(window->UserPort)) ReplyMsg(m);
}

}  // namespace zorna

// The options window: the 3D driver check, then a small window on the
// desktop where the user picks display, sound and audio format.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include "app/app.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/memory.h"
#include "platform/runtime.h"
#include "platform/w3d.h"

namespace zorna {

// Turns the user's choices into globals that later stages read. check_options drives it: it opens
// Warp3D, locks the Workbench screen, builds the window and polls GetInputOptions until
// esc_options is set; read_settings then copies the cycle gadgets into the mode, sound and format
// variables. Quitting ends the program from inside the input handler. A failed screen, gadget or
// window step returns instead, with both display modes still 0, which start_up takes as a reason
// to stop.
int16_t window_mode = 0;
int16_t fullscreen_mode = 0;
int16_t ahi = 0;
int16_t ahi_music_only = 0;
int16_t ahi_fx_only = 0;
int32_t freq = 0;
int32_t size_of_block = 0;
int32_t num_of_blocks = 0;
int32_t offset_byte = 0;
int32_t num_channels = 0;
int32_t bit_depth = 0;
int32_t ahi_type = 0;

Library* Warp3DBase = nullptr;
Screen* Scr = nullptr;
void* VisualInfo = nullptr;
Gadget* Project0GList = nullptr;
Gadget* Project0Gadgets[5] = {};
Window* Project0Wnd = nullptr;
Gadget* dragbar = nullptr;
uint8_t* buffer_for_screen = nullptr;
int32_t file_size = 0;
int32_t sel = 0;
int32_t esc_options = 0;

// size_of_block times num_of_blocks is the byte length of one playback buffer: 2048 * 4 = 8192 for
// the first row, 1024 * 2 = 2048 for the second, 512 * 1 = 512 for the third. Labels must equal
// those in kAhiEntries, because read_settings finds the row by comparing text.
const AudioFormat kAudioFormats[3] = {
    {"48000/16/S", 48000, 2048, 4, 2, 2, 16, 3},
    {"22050/16/M", 22050, 1024, 2, 1, 1, 16, 1},
    {"11025/8/M", 11025, 512, 1, 0, 1, 8, 0},
};

// The player process reads these globals as it renders and sends blocks, so they must be set
// before a tune starts.
void set_audio_format(const AudioFormat& f) {
  freq = f.freq;
  size_of_block = f.size_of_block;
  num_of_blocks = f.num_of_blocks;
  offset_byte = f.offset_byte;
  num_channels = f.num_channels;
  bit_depth = f.bit_depth;
  ahi_type = f.ahi_type;
}

namespace {

// Ids do not follow row order: the format cycle is the third row of kGadgets but has id 4, so an
// id cannot index Project0Gadgets.
enum GadgetIds : uint16_t { kSystemId = 0, kSoundId = 1, kRunId = 2, kNoWayId = 3, kAhiSetupId = 4 };

const char* const kSystemEntries[] = {"FULLSCREEN MODE", "WINDOW MODE", nullptr};
// Position matters: GetInputOptions takes index 3, NOSOUND, as the choice that disables the format
// cycle.
const char* const kSoundEntries[] = {"AHI:MUSIC+FX", "AHI:MUSIC ONLY", "AHI:FX ONLY", "NOSOUND", nullptr};
const char* const kAhiEntries[] = {"48000/16/S", "22050/16/M", "11025/8/M", nullptr};

const TextAttr kTopaz8 = {"topaz.font", 8, 0, 0};

struct GadgetRow {
  uint32_t kind;
  int16_t left, top, width, height;
  const char* label;
  uint32_t place;
  uint16_t id;
  const char* const* entries;
};

// read_settings finds the display, sound and format cycles by position, as rows 0, 1 and 2, so
// these must stay first and in this order.
const GadgetRow kGadgets[5] = {
    {CYCLE_KIND, 120, 10, 145, 22, "System:", PLACETEXT_LEFT, kSystemId, kSystemEntries},
    {CYCLE_KIND, 120, 40, 145, 22, "Sound:", PLACETEXT_LEFT, kSoundId, kSoundEntries},
    {CYCLE_KIND, 120, 70, 145, 22, "Ahi Setup:", PLACETEXT_LEFT, kAhiSetupId, kAhiEntries},
    {BUTTON_KIND, 120, 138, 62, 26, "RUN!", PLACETEXT_IN, kRunId, nullptr},
    {BUTTON_KIND, 200, 138, 62, 26, "NO WAY!", PLACETEXT_IN, kNoWayId, nullptr},
};

// The bytes the background drawing reads: 214 rows of 877 bytes and the
// last row's 879.
constexpr int32_t kBackgroundBytes = 214 * 877 + 879;

void free_dragbar() {
  delete dragbar;
  dragbar = nullptr;
}

// The window closes first because it still refers to the gadgets and the drag area. The picture
// buffer is already freed by the time input is handled.
[[noreturn]] void quit_options() {
  CloseProject0Window();
  free_dragbar();
  CloseDownScreen();
  CloseLibrary(Warp3DBase);
  Warp3DBase = nullptr;
  platform::end_program(0);
}

[[noreturn]] void end_after_driver_check() {
  CloseLibrary(Warp3DBase);
  Warp3DBase = nullptr;
  platform::end_program(0);
}

// Reads the background picture; a short file leaves the bytes it lacks
// black, so the drawing never reads past the buffer. Of a longer file only
// the bytes the drawing shows are read.
bool read_background() {
  std::FILE* f = open_file("PROGDIR:data/background.rgb", "rb");
  if (!f) return false;
  file_size = static_cast<int32_t>(std::min<int64_t>(file_length(f), kBackgroundBytes));
  // Allocated at full size whatever the file holds: 214 * 877 + 879 = 188557 bytes.
  buffer_for_screen = static_cast<uint8_t*>(mem_alloc_clear(kBackgroundBytes));
  if (!buffer_for_screen) {
    std::fclose(f);
    return false;
  }
  // A negative length must not get here: cast to size_t it would become a huge count.
  if (file_size > 0) std::fread(buffer_for_screen, 1, static_cast<size_t>(file_size), f);
  std::fclose(f);
  return true;
}

// Must run while the gadgets still exist. It sets flags and never clears them, so it relies on
// their starting at 0. With NOSOUND no sound flag is set, yet a format is still stored.
void read_settings() {
  sel = cycle_active(Project0Gadgets[0]);
  const char* label = kSystemEntries[sel];
  if (std::strstr(label, "WINDOW MODE")) {
    std::puts("system: windowed mode");
    window_mode = 1;
  }
  if (std::strstr(label, "FULLSCREEN MODE")) {
    std::puts("system: full screen mode");
    fullscreen_mode = 1;
  }
  sel = cycle_active(Project0Gadgets[1]);
  label = kSoundEntries[sel];
  if (std::strstr(label, "AHI:MUSIC+FX")) {
    std::puts("sound: ahi(music+fx)");
    ahi = 1;
  } else if (std::strstr(label, "AHI:MUSIC ONLY")) {
    std::puts("sound: ahi(music only)");
    ahi_music_only = 1;
  } else if (std::strstr(label, "AHI:FX ONLY")) {
    std::puts("sound: ahi(fx only)");
    ahi_fx_only = 1;
  } else if (std::strstr(label, "NOSOUND")) {
    std::puts("sound: nosound");
  }
  sel = cycle_active(Project0Gadgets[2]);
  label = kAhiEntries[sel];
  // The second entry, "22050/16/M", matches the second table row and sets freq to 22050 and
  // bit_depth to 16.
  for (const AudioFormat& f : kAudioFormats)
    if (std::strcmp(label, f.label) == 0) set_audio_format(f);
}

}  // namespace

// Returns 0, or the step that failed: 1 for the lock, 2 for the visual info. After 2 the lock is
// still held, and CloseDownScreen has to give it back.
int16_t SetupScreen() {
  Scr = LockPubScreen("Workbench");
  if (!Scr) return 1;
  x = Scr->Width;
  y = Scr->Height;
  VisualInfo = GetVisualInfoA(Scr);
  if (!VisualInfo) return 2;
  return 0;
}

// The visual info was made for this screen, so it goes before the lock. The null checks let this
// run after a partial setup or a second time.
void CloseDownScreen() {
  if (VisualInfo) {
    FreeVisualInfo(VisualInfo);
    VisualInfo = nullptr;
  }
  if (Scr) {
    UnlockPubScreen(nullptr, Scr);
    Scr = nullptr;
  }
}

int16_t OpenProject0Window() {
  int16_t offx = Scr->WBorLeft;
  // Rows are placed from inside the window frame: with a top border of 2 and a font height of 8,
  // offy is 11 and a row at 10 lands at 21.
  int16_t offy = static_cast<int16_t>(Scr->WBorTop + Scr->FontHeight + 1);

  // Each new gadget is linked behind the previous one, so freeing Project0GList releases them all,
  // including a list cut short by a failure.
  Gadget* g = CreateContext(&Project0GList);
  if (!g) return 1;
  for (int n = 0; n < 5; ++n) {
    const GadgetRow& row = kGadgets[n];
    NewGadget ng;
    ng.ng_LeftEdge = static_cast<int16_t>(row.left + offx);
    ng.ng_TopEdge = static_cast<int16_t>(row.top + offy);
    ng.ng_Width = row.width;
    ng.ng_Height = row.height;
    ng.ng_GadgetText = row.label;
    ng.ng_TextAttr = &kTopaz8;
    ng.ng_GadgetID = row.id;
    ng.ng_Flags = row.place;
    ng.ng_VisualInfo = VisualInfo;
    g = CreateGadgetA(row.kind, g, &ng, row.entries);
    if (!g) return 2;
    Project0Gadgets[n] = g;
  }

  // This failure ends the program here instead of returning a code, so what has been acquired so
  // far is released first.
  if (!read_background()) {
    std::puts("can't open file");
    FreeGadgets(Project0GList);
    Project0GList = nullptr;
    CloseDownScreen();
    CloseLibrary(Warp3DBase);
    Warp3DBase = nullptr;
    platform::end_program(0);
  }

  NewWindow nw;
  // A 1280 by 1024 screen gives left 490 and top 362.
  nw.left = x / 2 - 150;
  nw.top = y / 2 - 150;
  nw.width = 293;
  nw.height = 215;
  nw.title = "The Zorna #1 options window";
  nw.activate = true;
  nw.idcmp = IDCMP_MOUSEBUTTONS | IDCMP_MOUSEMOVE | IDCMP_GADGETDOWN | IDCMP_GADGETUP | IDCMP_RAWKEY |
             IDCMP_VANILLAKEY;
  nw.flags = 0x2800;
  nw.screen = Scr;
  nw.gadgets = Project0GList;
  nw.min_width = 0;
  nw.min_height = 0;
  nw.max_width = 300;
  nw.max_height = 300;
  nw.no_backfill = true;
  Project0Wnd = OpenWindowTagList(nw);
  if (!Project0Wnd) {
    mem_free(buffer_for_screen);
    buffer_for_screen = nullptr;
    return 3;
  }

  // The whole window is a drag area behind the five gadgets; without it
  // the window just cannot be dragged.
  dragbar = new (std::nothrow) Gadget();
  if (dragbar) {
    dragbar->Width = static_cast<int16_t>(Project0Wnd->Width);
    dragbar->Height = static_cast<int16_t>(Project0Wnd->Height);
    dragbar->Flags = GADGHNONE;
    dragbar->Activation = GADGIMMEDIATE;
    dragbar->GadgetType = GTYP_WDRAGGING;
    AddGadget(Project0Wnd, dragbar, -1);
  }

  SetAPen(Project0Wnd->RPort, 2);
  SetDrMd(Project0Wnd->RPort, JAM1);
  WritePixelArray(buffer_for_screen, 0, 0, 877, Project0Wnd->RPort, 0, 0, 293, 215);
  mem_free(buffer_for_screen);
  buffer_for_screen = nullptr;
  // The picture has just been drawn over the whole window, so the gadgets are redrawn on top of
  // it.
  GT_RefreshWindow(Project0Wnd);
  return 0;
}

void CloseProject0Window() {
  if (Project0Wnd) {
    CloseWindow(Project0Wnd);
    Project0Wnd = nullptr;
  }
  if (Project0GList) {
    FreeGadgets(Project0GList);
    Project0GList = nullptr;
  }
}

// Empties the queue and returns without waiting; the caller's loop supplies the pause.
void GetInputOptions(Window* w) {
  while (IntuiMessage* m = GT_GetIMsg(w->UserPort)) {
    uint32_t cls = m->Class;
    uint16_t code = m->Code;
    Gadget* gadget = m->IAddress;
    // The fields were copied out first because a replied message belongs to its sender again.
    GT_ReplyIMsg(m);
    // The drag area's id is 0 like the System cycle's; it does nothing.
    if (cls == IDCMP_GADGETUP && gadget && gadget != dragbar) {
      switch (gadget->GadgetID) {
        case kSystemId: sel = cycle_active(gadget); break;
        case kSoundId:
          sel = cycle_active(gadget);
          set_gadget_disabled(Project0Gadgets[2], w, sel == 3);
          break;
        case kRunId:
          std::puts("load engine");
          esc_options = 1;
          break;
        case kNoWayId:
          std::puts("no way? ok, quit");
          quit_options();
        default: break;
      }
    } else if (cls == IDCMP_VANILLAKEY) {
      // 13 is Return, 27 is Esc, and 81 and 113 are Q and q.
      if (code == 13) {
        std::puts("load engine");
        esc_options = 1;
      } else if (code == 27 || code == 81 || code == 113) {
        quit_options();
      }
    } else if (cls == IDCMP_CLOSEWINDOW) {
      quit_options();
    }
  }
}

void check_options() {
  std::printf("warp3d.library init ..");
  Warp3DBase = OpenLibrary("Warp3D.library", 2);
  if (!Warp3DBase) {
    std::puts("Error opening Warp3D library");
    platform::end_program(0);
  }
  std::puts("ok");

  std::vector<W3D_Driver> drivers = W3D_GetDrivers();
  if (drivers.empty()) {
    std::puts("Panic: No Drivers found. Need to setup correctly warp3d?");
    end_after_driver_check();
  }
  if (drivers[0].name == "QuarkTex" || drivers[0].name == "OpenGL Wrapper") {
    std::puts("Sorry, but you have OLD version of QuarkTex. Version 0.53 is minimum");
    std::puts("Get the latest version from the QuarkTex web site.");
    end_after_driver_check();
  }

  switch (SetupScreen()) {
    case 1: std::puts("can't do LockPubScreen"); goto close_down;
    case 2: std::puts("can't do GetVisualInfo"); goto close_down;
    default: break;
  }
  switch (OpenProject0Window()) {
    case 1: std::puts("can't create Gadget Context"); goto close_down;
    case 2: std::puts("can't construct Gadgets "); goto close_down;
    case 3: std::puts("can't open Options window"); goto close_down;
    default: break;
  }
  // The short delay on each round keeps this polling loop from taking all the processor time.
  while (esc_options == 0) {
    GetInputOptions(Project0Wnd);
    Delay(1);
  }
  read_settings();

// Joined by the setup failures as well as a normal start. Warp3DBase stays open for the renderer;
// shutdown_sequence closes it.
close_down:
  CloseProject0Window();
  free_dragbar();
  CloseDownScreen();
}

}  // namespace zorna

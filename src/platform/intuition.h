// Screens, windows and their input messages; the gadget toolkit of the
// options window.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/exec.h"
#include "platform/graphics.h"

namespace zorna {

// Input message classes.
constexpr uint32_t IDCMP_MOUSEBUTTONS = 0x8;
constexpr uint32_t IDCMP_MOUSEMOVE = 0x10;
constexpr uint32_t IDCMP_GADGETDOWN = 0x20;
constexpr uint32_t IDCMP_GADGETUP = 0x40;
constexpr uint32_t IDCMP_CLOSEWINDOW = 0x200;
constexpr uint32_t IDCMP_RAWKEY = 0x400;
constexpr uint32_t IDCMP_VANILLAKEY = 0x200000;
constexpr uint32_t IDCMP_INTUITICKS = 0x400000;

// Mouse button codes.
constexpr uint16_t SELECTDOWN = 0x68;
constexpr uint16_t SELECTUP = 0xE8;
constexpr uint16_t MENUDOWN = 0x69;
constexpr uint16_t MENUUP = 0xE9;
constexpr uint16_t IECODE_UP_PREFIX = 0x80;

// Qualifier bits.
constexpr uint16_t IEQUALIFIER_LSHIFT = 0x1;
constexpr uint16_t IEQUALIFIER_RSHIFT = 0x2;
constexpr uint16_t IEQUALIFIER_REPEAT = 0x200;

// Window flags.
constexpr uint32_t WFLG_DRAGBAR = 0x2;
constexpr uint32_t WFLG_BORDERLESS = 0x800;
constexpr uint32_t WFLG_ACTIVATE = 0x1000;
constexpr uint32_t WFLG_RMBTRAP = 0x10000;
constexpr uint32_t WFLG_REPORTMOUSE = 0x200;

struct Gadget;
struct Window;

struct IntuiMessage : Message {
  uint32_t Class = 0;
  uint16_t Code = 0;
  uint16_t Qualifier = 0;
  Gadget* IAddress = nullptr;
  int16_t MouseX = 0;
  int16_t MouseY = 0;
  Window* IDCMPWindow = nullptr;
};

struct Screen {
  int16_t Width = 0;
  int16_t Height = 0;
  int8_t WBorLeft = 0;
  int8_t WBorTop = 0;
  int16_t FontHeight = 8;
  BitMap* bitmap = nullptr;  // depth information of the screen
  bool own = false;          // opened by the program (full-screen mode)
};

// What OpenWindowTagList is asked for.
struct NewWindow {
  int32_t left = 0, top = 0, width = 0, height = 0;
  const char* title = "";
  uint32_t idcmp = 0;
  uint32_t flags = 0;
  bool activate = false;
  bool close_gadget = false;
  bool drag_bar = false;
  Screen* screen = nullptr;
  Gadget* gadgets = nullptr;
  int32_t min_width = 0, min_height = 0, max_width = 0, max_height = 0;
  bool no_backfill = false;
};

struct Window {
  int32_t LeftEdge = 0, TopEdge = 0, Width = 0, Height = 0;
  Screen* WScreen = nullptr;
  RastPort* RPort = nullptr;
  MsgPort* UserPort = nullptr;
  uint32_t IDCMPFlags = 0;
  uint32_t Flags = 0;
  std::string title;
  Gadget* FirstGadget = nullptr;
  bool drag_bar = false;
};

// The public screen of that name ("Workbench": the desktop), or null.
Screen* LockPubScreen(const char* name);
void UnlockPubScreen(const char* name, Screen* screen);
// An own screen; on failure null with the reason code in *error.
Screen* OpenScreenTags(uint32_t mode_id, int32_t width, int32_t height, int32_t depth, int32_t* error);
void CloseScreen(Screen* screen);

Window* OpenWindowTagList(const NewWindow& nw);
void CloseWindow(Window* window);

// Copies the whole of src to the window at (0, 0), plain copy (minterm 0xC0):
// this makes a new frame visible.
void ClipBlit(const BitMap* src, Window* window);

// Gadget toolkit.
constexpr uint32_t BUTTON_KIND = 1;
constexpr uint32_t CYCLE_KIND = 7;
constexpr uint32_t PLACETEXT_LEFT = 0x1;
constexpr uint32_t PLACETEXT_IN = 0x10;

struct TextAttr {
  const char* ta_Name = "topaz.font";
  uint16_t ta_YSize = 8;
  uint8_t ta_Style = 0;
  uint8_t ta_Flags = 0;
};

struct NewGadget {
  int16_t ng_LeftEdge = 0, ng_TopEdge = 0, ng_Width = 0, ng_Height = 0;
  const char* ng_GadgetText = nullptr;
  const TextAttr* ng_TextAttr = nullptr;
  uint16_t ng_GadgetID = 0;
  uint32_t ng_Flags = 0;
  void* ng_VisualInfo = nullptr;
};

struct Gadget {
  Gadget* NextGadget = nullptr;
  int16_t LeftEdge = 0, TopEdge = 0, Width = 0, Height = 0;
  uint16_t Flags = 0;
  uint16_t Activation = 0;
  uint16_t GadgetType = 0;
  uint16_t GadgetID = 0;
  // Toolkit state.
  uint32_t kind = 0;
  std::string label;
  uint32_t label_place = 0;
  std::vector<std::string> entries;
  int32_t active = 0;
  bool disabled = false;
  bool context = false;  // the list head made by CreateContext
};

// Gadget types and flags for a hand-made gadget.
constexpr uint16_t GADGHNONE = 0x3;
constexpr uint16_t GFLG_SELECTED = 0x80;  // held down by the pointer
constexpr uint16_t GADGIMMEDIATE = 0x2;
constexpr uint16_t GTYP_WDRAGGING = 0x20;

void* GetVisualInfoA(Screen* screen);
void FreeVisualInfo(void* visual_info);
// The head of a new gadget list in *glist; null on failure.
Gadget* CreateContext(Gadget** glist);
// A gadget behind previous; entries is the cycle's list (null-terminated),
// null for buttons. Null on failure.
Gadget* CreateGadgetA(uint32_t kind, Gadget* previous, const NewGadget* ng, const char* const* entries);
void FreeGadgets(Gadget* glist);
int32_t cycle_active(const Gadget* gadget);
void set_gadget_disabled(Gadget* gadget, Window* window, bool disabled);
// Adds a hand-made gadget at the end of the window's list.
void AddGadget(Window* window, Gadget* gadget, int32_t position);
void GT_RefreshWindow(Window* window);
IntuiMessage* GT_GetIMsg(MsgPort* port);
void GT_ReplyIMsg(IntuiMessage* message);

// Writes a rectangle of 24-bit RGB pixels (rows src_mod bytes apart) into a
// drawing port.
void WritePixelArray(const uint8_t* src, int32_t src_x, int32_t src_y, int32_t src_mod, RastPort* rp,
                     int32_t dest_x, int32_t dest_y, int32_t width, int32_t height);
void SetAPen(RastPort* rp, uint32_t pen);
void SetDrMd(RastPort* rp, uint32_t mode);
constexpr uint32_t JAM1 = 0;

}  // namespace zorna

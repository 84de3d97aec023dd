// The gadget toolkit's gadgets and their state: the cycles and buttons of
// the options window, made, changed and freed.
#include <memory>
#include <new>

#include "platform/base/fault.h"
#include "platform/intuition.h"
#include "platform/windows/backend.h"
#include "platform/windows/gadget_toolkit.h"

namespace zorna {
namespace {
int g_visual_info_token = 0;
}  // namespace

void* GetVisualInfoA(Screen* screen) {
  if (!screen || platform::fault_set("visualinfo")) return nullptr;
  return &g_visual_info_token;
}

void FreeVisualInfo(void*) {}

Gadget* CreateContext(Gadget** glist) {
  *glist = nullptr;
  if (platform::fault_set("gadget-context")) return nullptr;
  auto* g = new (std::nothrow) Gadget();
  if (!g) return nullptr;
  g->context = true;
  *glist = g;
  return g;
}

Gadget* CreateGadgetA(uint32_t kind, Gadget* previous, const NewGadget* ng, const char* const* entries) {
  if (!previous || !ng || platform::fault_set("gadget")) return nullptr;
  // Without memory for it, the gadget cannot be made.
  std::unique_ptr<Gadget> g;
  try {
    g = std::make_unique<Gadget>();
    g->label = ng->ng_GadgetText ? ng->ng_GadgetText : "";
    for (const char* const* e = entries; e && *e; ++e) g->entries.emplace_back(*e);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  g->kind = kind;
  g->LeftEdge = ng->ng_LeftEdge;
  g->TopEdge = ng->ng_TopEdge;
  g->Width = ng->ng_Width;
  g->Height = ng->ng_Height;
  g->GadgetID = ng->ng_GadgetID;
  g->label_place = ng->ng_Flags;
  previous->NextGadget = g.release();
  return previous->NextGadget;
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

}  // namespace zorna

// The toolkit's handling of the left button: a press on a cycle or button
// holds it down; a release inside it steps the cycle (Shift: back) and
// posts the gadget-up; a press on the window's drag gadget drags.
#include "platform/windows/gadget_toolkit.h"
#include "platform/windows/input.h"

namespace zorna::platform {
namespace {

bool inside(const Gadget& g, int x, int y) {
  return x >= g.LeftEdge && x < g.LeftEdge + g.Width && y >= g.TopEdge && y < g.TopEdge + g.Height;
}

bool toolkit_gadget(const Gadget& g) { return g.kind == CYCLE_KIND || g.kind == BUTTON_KIND; }

// The first gadget of the list under the pointer; the list's order decides
// overlaps (the drag gadget that covers the window is the last).
Gadget* gadget_at(Window* w, int x, int y) {
  for (Gadget* g = w->FirstGadget; g; g = g->NextGadget)
    if (!g->context && inside(*g, x, y)) return g;
  return nullptr;
}

Gadget* held_gadget(Window* w) {
  for (Gadget* g = w->FirstGadget; g; g = g->NextGadget)
    if (toolkit_gadget(*g) && (g->Flags & GFLG_SELECTED)) return g;
  return nullptr;
}

}  // namespace

Press gadget_press(Window* window, int x, int y, uint16_t) {
  if (!window) return Press::kNone;
  Gadget* g = gadget_at(window, x, y);
  if (!g) return Press::kNone;
  if (toolkit_gadget(*g)) {
    if (g->disabled) return Press::kNone;
    g->Flags |= GFLG_SELECTED;
    draw_gadgets(window);
    return Press::kGadget;
  }
  return g->GadgetType == GTYP_WDRAGGING ? Press::kDrag : Press::kNone;
}

Press left_press(Window* window, int x, int y, uint16_t qualifier, bool movable) {
  constexpr int kDragRows = 50;
  if (window->FirstGadget) return gadget_press(window, x, y, qualifier);
  const bool in_drag_rows = y >= 0 && y < kDragRows && x >= 0 && x < window->Width;
  return window->drag_bar && movable && in_drag_rows ? Press::kDrag : Press::kNone;
}

void gadget_release(Window* window, int x, int y, uint16_t qualifier) {
  Gadget* g = window ? held_gadget(window) : nullptr;
  if (!g) return;
  g->Flags &= static_cast<uint16_t>(~GFLG_SELECTED);
  uint16_t code = 0;
  bool hit = inside(*g, x, y);
  if (hit && g->kind == CYCLE_KIND && !g->entries.empty()) {
    int n = static_cast<int>(g->entries.size());
    int step = (qualifier & (IEQUALIFIER_LSHIFT | IEQUALIFIER_RSHIFT)) ? n - 1 : 1;
    g->active = (g->active + step) % n;
    code = static_cast<uint16_t>(g->active);
  }
  draw_gadgets(window);
  if (hit) post_input(window, IDCMP_GADGETUP, code, qualifier, static_cast<int16_t>(x), static_cast<int16_t>(y), g);
}

}  // namespace zorna::platform

// Drawing and mouse handling of the gadget toolkit (the options window).
#include "platform/backend.h"

namespace zorna::platform {

Press gadget_press(Window*, int, int, uint16_t) { return Press::kDrag; }
void gadget_release(Window*, int, int, uint16_t) {}
void draw_gadgets(Window*) {}

}  // namespace zorna::platform

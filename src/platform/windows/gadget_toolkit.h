// The gadget toolkit's handling of the left button in a window with
// gadgets (the options window), and its drawing. A press on a gadget acts
// as the toolkit does (a cycle steps, Shift steps back; a button posts its
// gadget-up on a release inside it); a press anywhere else starts dragging
// the window.
#pragma once

#include <cstdint>

#include "platform/intuition.h"

namespace zorna::platform {

enum class Press { kNone, kGadget, kDrag };
Press gadget_press(Window* window, int x, int y, uint16_t qualifier);
// What a left-button press at (x, y) belongs to: a window with gadgets
// gives it to them (gadget_press); a movable window with a drag bar is
// dragged from its top 50 rows; kNone leaves it to the program.
Press left_press(Window* window, int x, int y, uint16_t qualifier, bool movable);
void gadget_release(Window* window, int x, int y, uint16_t qualifier);
// Redraws the window's gadgets into its bitmap (after a change of state).
void draw_gadgets(Window* window);

}  // namespace zorna::platform

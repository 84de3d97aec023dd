// Input messages into the windows' ports: the window that has the input,
// posting a message, looking into a port; the count of messages the
// program has taken.
#pragma once

#include <cstdint>

#include "platform/intuition.h"

namespace zorna::platform {

// Windows open now, oldest first; input goes to the newest.
Window* input_window();
// Puts an input message into a window's port (the platform owns it until
// it is replied) when the window asked for its class; a close request
// (IDCMP_CLOSEWINDOW) is put in whatever the window asked for.
void post_input(Window* window, uint32_t cls, uint16_t code, uint16_t qualifier, int16_t mx, int16_t my,
                Gadget* gadget = nullptr);
// Whether the window's port holds a message of that class.
bool port_holds(Window* window, uint32_t cls);
bool port_empty(Window* window);

// How many messages the program has taken from windows' ports.
long messages_taken();
void count_message_taken();

}  // namespace zorna::platform

// The trace's lines of what happens in the windows: the messages the
// program takes from a window's port and the frame each presentation
// shows.
#pragma once

#include "platform/intuition.h"

namespace zorna::platform {

// Writes the trace's line for a message taken from a window's port.
void trace_message(const IntuiMessage* message);
// The window whose frame the next presentation's trace line describes.
void note_presented_window(Window* window);
// Starts the count of presentations again (a new run).
void reset_present_count();

}  // namespace zorna::platform

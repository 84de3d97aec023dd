// The desktop's request to close the window: the window manager's close,
// the runner's close, SIGINT, SIGTERM or SIGHUP. The program takes it as a
// quit; it reaches the window that has the input as one close message.
#pragma once

namespace zorna::platform {

// Stays set once asked (until a new run in the same process).
bool close_requested();
// Safe in a signal handler.
void request_close();
// Posts the close message to the window open now, once per request.
void post_close_if_requested();
// Forgets the request (a new run in one process, for tests).
void clear_close_request();

}  // namespace zorna::platform

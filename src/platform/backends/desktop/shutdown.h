// The desktop's end: within a second of a termination signal, whatever the
// program is doing then, and at once when the connection to the display is
// lost. Internal to the desktop's backend.
#pragma once

namespace zorna::platform {

// Starts the watchdog that ends the run, its outputs finished, a moment
// after a termination signal (or a failure in a device's thread) if the
// program has not ended by then; and, on X11, has the loss of the display's
// connection end the run (status 1) instead of Xlib's exit. Once, after
// SDL's video has started. False when no thread could be started for the
// watchdog: the system has none to spare.
bool watch_shutdown(const char* video_driver);

// Whether the display's connection is gone: nothing may be asked of it any
// more, not even to close a window.
bool display_lost();

}  // namespace zorna::platform

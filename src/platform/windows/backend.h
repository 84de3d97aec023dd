// What the desktop and the headless backend each provide: time, the
// vertical blank, input into the windows' ports and the visible surfaces.
// Internal to the platform layer.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/intuition.h"

namespace zorna::platform {

class Backend {
 public:
  virtual ~Backend() = default;
  // Ticks since the start of the run.
  virtual int64_t ticks() = 0;
  // Lets n ticks pass; input keeps arriving meanwhile.
  virtual void delay(int32_t n) = 0;
  // Waits for the next vertical blank.
  virtual void wait_vblank() = 0;
  // Blocks until the window's port holds a message.
  virtual void wait_input(Window* window) = 0;
  // Moves input that is due now into the windows' ports.
  virtual void poll() = 0;
  // The usable size of the desktop (the "Workbench" screen).
  virtual bool desktop_size(int* width, int* height) = 0;
  // Makes a window visible; false when it cannot be opened.
  virtual bool open_window(Window* window) = 0;
  virtual void close_window(Window* window) = 0;
  // The window's content (its RPort bitmap) changed.
  virtual void show(Window* window) = 0;
  // Releases everything before the process ends.
  virtual void finish() = 0;
};

Backend& backend();
std::unique_ptr<Backend> make_headless_backend();
// Null when the desktop cannot be used (no display).
std::unique_ptr<Backend> make_desktop_backend();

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

// Writes the trace's line for a message taken from a window's port.
void trace_message(const IntuiMessage* message);
// One trace line, as formatted.
void trace_line(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// Creates the trace file (none for ""); false when it cannot be created.
bool open_trace(const std::string& path);
void reset_trace_counts();
// The window whose frame the next presentation's trace line describes.
void note_presented_window(Window* window);
void close_trace();

// The gadget toolkit's handling of the left button in a window with
// gadgets (the options window). A press on a gadget acts as the toolkit
// does (a cycle steps, Shift steps back; a button posts its gadget-up on a
// release inside it); a press anywhere else starts dragging the window.
enum class Press { kNone, kGadget, kDrag };
Press gadget_press(Window* window, int x, int y, uint16_t qualifier);
// What a left-button press at (x, y) belongs to: a window with gadgets
// gives it to them (gadget_press); a movable window with a drag bar is
// dragged from its top 50 rows; kNone leaves it to the program.
Press left_press(Window* window, int x, int y, uint16_t qualifier, bool movable);
void gadget_release(Window* window, int x, int y, uint16_t qualifier);
// Redraws the window's gadgets into its bitmap (after a change of state).
void draw_gadgets(Window* window);

// Called once per tick of time by the backend, before input is delivered
// (the audio device mixes one tick's worth of output here).
void set_tick_hook(void (*hook)(int64_t tick));
void run_tick_hook(int64_t tick);
// Called when the process ends, before processes are joined (devices stop
// here so that no process stays waiting on them).
void add_exit_hook(void (*hook)());

// The frame on view of a window as RGB bytes, rows top to bottom.
void frame_rgb(const Window* window, std::vector<uint8_t>* out);
bool write_png(const std::string& path, const Window* window);

}  // namespace zorna::platform

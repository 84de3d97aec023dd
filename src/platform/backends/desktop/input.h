// Turns the desktop's input events into the input messages of the window
// that has the input: raw keys, typed characters, mouse buttons, moves and
// the wheel; the options window's gadgets and the dragging of windows.
#pragma once

#include <SDL.h>

#include <optional>

#include "platform/backends/desktop/window.h"
#include "platform/windows/gadget_toolkit.h"
#include "platform/windows/keymap.h"

namespace zorna::platform {

class DesktopInput {
 public:
  DesktopInput();
  // One event for the window that has the input (null: none is open).
  void handle(const SDL_Event& event, DesktopWindow* target);
  // Posts what is held back: the last pointer move of a run of moves, a
  // key press that may still turn out to type a character.
  void flush(DesktopWindow* target);
  // Forgets the state of a press (a window closed, or lost the focus).
  void reset();

 private:

  void key(const SDL_KeyboardEvent& e, DesktopWindow* target);
  void text(const SDL_TextInputEvent& e, DesktopWindow* target);
  void motion(const SDL_MouseMotionEvent& e, DesktopWindow* target);
  void button(const SDL_MouseButtonEvent& e, DesktopWindow* target);
  void left_button(const SDL_MouseButtonEvent& e, DesktopWindow* target);
  void wheel(const SDL_MouseWheelEvent& e, DesktopWindow* target);
  void flush_move(Window* w);
  void flush_key(Window* w);
  void post(Window* w, uint32_t cls, uint16_t code, uint16_t qualifier);
  void point(DesktopWindow* target, int wx, int wy);
  Held held() const;

  uint16_t mods_ = 0;
  bool left_ = false, right_ = false, middle_ = false;
  int16_t x_ = 0, y_ = 0;  // the pointer in the window's pixels
  Press left_owner_ = Press::kNone;
  bool move_pending_ = false;
  std::optional<RawKey> key_pending_;
  float wheel_ = 0;
};

}  // namespace zorna::platform

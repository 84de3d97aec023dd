// The browser's keyboard, mouse and wheel events as the input messages of
// the window that has the input: the same raw keys, characters, qualifiers
// and buttons as on the desktop. Events are queued as they come and turned
// into messages when the program next looks (the page's thread is the
// program's, so this is in order).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/intuition.h"
#include "platform/windows/gadget_toolkit.h"
#include "platform/windows/keymap.h"

namespace zorna::platform {

struct WebEvent {
  enum Kind { kKeyDown, kKeyUp, kMove, kButtonDown, kButtonUp, kWheel } kind = kKeyDown;
  int position = 0;  // keys: the key's position (KeyPosition)
  bool repeat = false;
  std::string text;  // keys: the character typed, UTF-8, if any
  int x = 0, y = 0;  // mouse: picture pixels
  int button = 0;    // 0 left, 1 middle, 2 right
  double wheel = 0;  // steps, up positive
  Held mods;         // the modifier keys held
};

// Listens to the page's events (the canvas and the document).
void listen_web_events();
// Events that came since the last call, oldest first.
std::vector<WebEvent> take_web_events();

class WebInput {
 public:
  void handle(const WebEvent& event, Window* window);
  void reset();

 private:
  void key(const WebEvent& e, Window* w);
  void button(const WebEvent& e, Window* w);
  void left_button(bool down, Window* w);
  void post(Window* w, uint32_t cls, uint16_t code, uint16_t qualifier);
  Held held() const;

  Held mods_;
  bool left_ = false, right_ = false, middle_ = false;
  Press left_owner_ = Press::kNone;
  int16_t x_ = 0, y_ = 0;
  double wheel_ = 0;
};

}  // namespace zorna::platform

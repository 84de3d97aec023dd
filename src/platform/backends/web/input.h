// The browser's keyboard, mouse, touch and wheel events as the input
// messages of the window that has the input: the same raw keys,
// characters, qualifiers and buttons as on the desktop. Events are queued
// as they come and turned into messages when the program next looks (the
// page's thread is the program's, so this is in order).
//
// Keys come from the document; the pointer (mouse and touch, with the
// picture pixel already found through the scale) and the focus come from
// the page's script (web/zorna_pre.js), which calls the functions below.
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

// Listens to the document's keys.
void listen_web_events();
// Events that came since the last call, oldest first.
std::vector<WebEvent> take_web_events();
// A press and release of a key, queued as the browser's would be: the
// page's own input (an address followed, the browser's Back).
void feed_key(int position);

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

// Called by the page's script.
extern "C" {
// kind: 0 move, 1 button down, 2 button up, 3 wheel (steps, up positive);
// x, y: the picture pixel; mods: Shift 1, Ctrl 2, Alt 4, Meta 8.
void zorna_web_pointer(int kind, int x, int y, int button, double wheel, int mods);
// The page lost the focus: every key and button held is released.
void zorna_web_release();
// The browser's Back, out of an article.
void zorna_web_back();
}

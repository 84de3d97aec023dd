// The Amiga keyboard as the desktop's keys map onto it: raw key codes,
// qualifier bits and the characters of typed keys.
#pragma once

#include <cstdint>
#include <string>

namespace zorna::platform {

// Modifier keys and mouse buttons held (Caps Lock: switched on).
struct Held {
  bool left_shift = false, right_shift = false, caps_lock = false, control = false;
  bool left_alt = false, right_alt = false, left_amiga = false, right_amiga = false;
  bool left_button = false, right_button = false, middle_button = false;
};

// The qualifier bits of what is held: Shift 0x1/0x2, Caps Lock 0x4, Ctrl
// 0x8, Alt 0x10/0x20, Amiga 0x40/0x80, middle, right and left button
// 0x1000/0x2000/0x4000.
uint16_t amiga_qualifier(const Held& held);

struct RawKey {
  uint16_t code = 0;
  uint16_t qualifier = 0;
};

// The raw key message of a desktop key (an SDL scancode) going down or up:
// a release adds 0x80 to the code, an auto-repeated press sets qualifier
// 0x200, a numeric pad key 0x100. False for keys the Amiga keyboard lacks.
bool raw_key(int scancode, bool down, bool repeat, const Held& held, RawKey* out);

// The character typed by a key that gives no text of its own: Return and
// Enter 13, Esc 27, Backspace 8, Tab 9, Del 127; 0 for other keys.
uint8_t control_char(int scancode);

// UTF-8 text as Latin-1 characters; characters beyond Latin-1 and broken
// sequences are left out.
std::string latin1(const std::string& utf8);

// A key's scancode by its desktop name ("Return", "Keypad 8"); 0 when no
// key has that name (desktop only: SDL names the keys).
int scancode_named(const char* name);

}  // namespace zorna::platform

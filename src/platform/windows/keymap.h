// The Amiga keyboard as the desktop's keys map onto it: raw key codes,
// qualifier bits and the characters of typed keys.
#pragma once

#include <cstdint>
#include <string>

namespace zorna::platform {

// A key by its position on the keyboard: the USB usage number of the key,
// which the desktop's and the browser's key codes both map to. Only the
// keys the key map and the hosts name are here.
enum KeyPosition : int {
  kKeyA = 4, kKeyB = 5, kKeyC = 6, kKeyD = 7,
  kKeyE = 8, kKeyF = 9, kKeyG = 10, kKeyH = 11,
  kKeyI = 12, kKeyJ = 13, kKeyK = 14, kKeyL = 15,
  kKeyM = 16, kKeyN = 17, kKeyO = 18, kKeyP = 19,
  kKeyQ = 20, kKeyR = 21, kKeyS = 22, kKeyT = 23,
  kKeyU = 24, kKeyV = 25, kKeyW = 26, kKeyX = 27,
  kKeyY = 28, kKeyZ = 29, kKey1 = 30, kKey2 = 31,
  kKey3 = 32, kKey4 = 33, kKey5 = 34, kKey6 = 35,
  kKey7 = 36, kKey8 = 37, kKey9 = 38, kKey0 = 39,
  kKeyReturn = 40, kKeyEscape = 41, kKeyBackspace = 42, kKeyTab = 43,
  kKeySpace = 44, kKeyMinus = 45, kKeyEquals = 46, kKeyLeftBracket = 47,
  kKeyRightBracket = 48, kKeyBackslash = 49, kKeyNonUsHash = 50, kKeySemicolon = 51,
  kKeyApostrophe = 52, kKeyGrave = 53, kKeyComma = 54, kKeyPeriod = 55,
  kKeySlash = 56, kKeyCapsLock = 57, kKeyF1 = 58, kKeyF2 = 59,
  kKeyF3 = 60, kKeyF4 = 61, kKeyF5 = 62, kKeyF6 = 63,
  kKeyF7 = 64, kKeyF8 = 65, kKeyF9 = 66, kKeyF10 = 67,
  kKeyF11 = 68, kKeyF12 = 69, kKeyInsert = 73, kKeyHome = 74,
  kKeyPageUp = 75, kKeyDelete = 76, kKeyEnd = 77, kKeyPageDown = 78,
  kKeyRight = 79, kKeyLeft = 80, kKeyDown = 81, kKeyUp = 82,
  kKeyKpDivide = 84, kKeyKpMultiply = 85, kKeyKpMinus = 86, kKeyKpPlus = 87,
  kKeyKpEnter = 88, kKeyKp1 = 89, kKeyKp2 = 90, kKeyKp3 = 91,
  kKeyKp4 = 92, kKeyKp5 = 93, kKeyKp6 = 94, kKeyKp7 = 95,
  kKeyKp8 = 96, kKeyKp9 = 97, kKeyKp0 = 98, kKeyKpPeriod = 99,
  kKeyNonUsBackslash = 100, kKeyHelp = 117, kKeyKpLeftParen = 182, kKeyKpRightParen = 183,
  kKeyLeftCtrl = 224, kKeyLeftShift = 225, kKeyLeftAlt = 226, kKeyLeftGui = 227,
  kKeyRightCtrl = 228, kKeyRightShift = 229, kKeyRightAlt = 230, kKeyRightGui = 231,
};
// Positions are below this.
constexpr int kKeyPositions = 512;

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

// The raw key message of a key (its position) going down or up:
// a release adds 0x80 to the code, an auto-repeated press sets qualifier
// 0x200, a numeric pad key 0x100. False for keys the Amiga keyboard lacks.
bool raw_key(int position, bool down, bool repeat, const Held& held, RawKey* out);

// The character typed by a key that gives no text of its own: Return and
// Enter 13, Esc 27, Backspace 8, Tab 9, Del 127; 0 for other keys.
uint8_t control_char(int position);

// UTF-8 text as Latin-1 characters; characters beyond Latin-1 and broken
// sequences are left out.
std::string latin1(const std::string& utf8);

}  // namespace zorna::platform

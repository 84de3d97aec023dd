#include "platform/backends/desktop/key_names.h"

#include <SDL.h>

#include "platform/windows/keymap.h"

namespace zorna::platform {

// The desktop hands SDL's scancodes to the key map as they are. Compared as
// numbers: two enumerations compared directly is deprecated.
constexpr bool same(KeyPosition key, SDL_Scancode scancode) {
  return static_cast<int>(key) == static_cast<int>(scancode);
}
static_assert(same(kKeyA, SDL_SCANCODE_A));
static_assert(same(kKeyB, SDL_SCANCODE_B));
static_assert(same(kKeyC, SDL_SCANCODE_C));
static_assert(same(kKeyD, SDL_SCANCODE_D));
static_assert(same(kKeyE, SDL_SCANCODE_E));
static_assert(same(kKeyF, SDL_SCANCODE_F));
static_assert(same(kKeyG, SDL_SCANCODE_G));
static_assert(same(kKeyH, SDL_SCANCODE_H));
static_assert(same(kKeyI, SDL_SCANCODE_I));
static_assert(same(kKeyJ, SDL_SCANCODE_J));
static_assert(same(kKeyK, SDL_SCANCODE_K));
static_assert(same(kKeyL, SDL_SCANCODE_L));
static_assert(same(kKeyM, SDL_SCANCODE_M));
static_assert(same(kKeyN, SDL_SCANCODE_N));
static_assert(same(kKeyO, SDL_SCANCODE_O));
static_assert(same(kKeyP, SDL_SCANCODE_P));
static_assert(same(kKeyQ, SDL_SCANCODE_Q));
static_assert(same(kKeyR, SDL_SCANCODE_R));
static_assert(same(kKeyS, SDL_SCANCODE_S));
static_assert(same(kKeyT, SDL_SCANCODE_T));
static_assert(same(kKeyU, SDL_SCANCODE_U));
static_assert(same(kKeyV, SDL_SCANCODE_V));
static_assert(same(kKeyW, SDL_SCANCODE_W));
static_assert(same(kKeyX, SDL_SCANCODE_X));
static_assert(same(kKeyY, SDL_SCANCODE_Y));
static_assert(same(kKeyZ, SDL_SCANCODE_Z));
static_assert(same(kKey1, SDL_SCANCODE_1));
static_assert(same(kKey2, SDL_SCANCODE_2));
static_assert(same(kKey3, SDL_SCANCODE_3));
static_assert(same(kKey4, SDL_SCANCODE_4));
static_assert(same(kKey5, SDL_SCANCODE_5));
static_assert(same(kKey6, SDL_SCANCODE_6));
static_assert(same(kKey7, SDL_SCANCODE_7));
static_assert(same(kKey8, SDL_SCANCODE_8));
static_assert(same(kKey9, SDL_SCANCODE_9));
static_assert(same(kKey0, SDL_SCANCODE_0));
static_assert(same(kKeyReturn, SDL_SCANCODE_RETURN));
static_assert(same(kKeyEscape, SDL_SCANCODE_ESCAPE));
static_assert(same(kKeyBackspace, SDL_SCANCODE_BACKSPACE));
static_assert(same(kKeyTab, SDL_SCANCODE_TAB));
static_assert(same(kKeySpace, SDL_SCANCODE_SPACE));
static_assert(same(kKeyMinus, SDL_SCANCODE_MINUS));
static_assert(same(kKeyEquals, SDL_SCANCODE_EQUALS));
static_assert(same(kKeyLeftBracket, SDL_SCANCODE_LEFTBRACKET));
static_assert(same(kKeyRightBracket, SDL_SCANCODE_RIGHTBRACKET));
static_assert(same(kKeyBackslash, SDL_SCANCODE_BACKSLASH));
static_assert(same(kKeyNonUsHash, SDL_SCANCODE_NONUSHASH));
static_assert(same(kKeySemicolon, SDL_SCANCODE_SEMICOLON));
static_assert(same(kKeyApostrophe, SDL_SCANCODE_APOSTROPHE));
static_assert(same(kKeyGrave, SDL_SCANCODE_GRAVE));
static_assert(same(kKeyComma, SDL_SCANCODE_COMMA));
static_assert(same(kKeyPeriod, SDL_SCANCODE_PERIOD));
static_assert(same(kKeySlash, SDL_SCANCODE_SLASH));
static_assert(same(kKeyCapsLock, SDL_SCANCODE_CAPSLOCK));
static_assert(same(kKeyF1, SDL_SCANCODE_F1));
static_assert(same(kKeyF2, SDL_SCANCODE_F2));
static_assert(same(kKeyF3, SDL_SCANCODE_F3));
static_assert(same(kKeyF4, SDL_SCANCODE_F4));
static_assert(same(kKeyF5, SDL_SCANCODE_F5));
static_assert(same(kKeyF6, SDL_SCANCODE_F6));
static_assert(same(kKeyF7, SDL_SCANCODE_F7));
static_assert(same(kKeyF8, SDL_SCANCODE_F8));
static_assert(same(kKeyF9, SDL_SCANCODE_F9));
static_assert(same(kKeyF10, SDL_SCANCODE_F10));
static_assert(same(kKeyF11, SDL_SCANCODE_F11));
static_assert(same(kKeyF12, SDL_SCANCODE_F12));
static_assert(same(kKeyInsert, SDL_SCANCODE_INSERT));
static_assert(same(kKeyHome, SDL_SCANCODE_HOME));
static_assert(same(kKeyPageUp, SDL_SCANCODE_PAGEUP));
static_assert(same(kKeyDelete, SDL_SCANCODE_DELETE));
static_assert(same(kKeyEnd, SDL_SCANCODE_END));
static_assert(same(kKeyPageDown, SDL_SCANCODE_PAGEDOWN));
static_assert(same(kKeyRight, SDL_SCANCODE_RIGHT));
static_assert(same(kKeyLeft, SDL_SCANCODE_LEFT));
static_assert(same(kKeyDown, SDL_SCANCODE_DOWN));
static_assert(same(kKeyUp, SDL_SCANCODE_UP));
static_assert(same(kKeyKpDivide, SDL_SCANCODE_KP_DIVIDE));
static_assert(same(kKeyKpMultiply, SDL_SCANCODE_KP_MULTIPLY));
static_assert(same(kKeyKpMinus, SDL_SCANCODE_KP_MINUS));
static_assert(same(kKeyKpPlus, SDL_SCANCODE_KP_PLUS));
static_assert(same(kKeyKpEnter, SDL_SCANCODE_KP_ENTER));
static_assert(same(kKeyKp1, SDL_SCANCODE_KP_1));
static_assert(same(kKeyKp2, SDL_SCANCODE_KP_2));
static_assert(same(kKeyKp3, SDL_SCANCODE_KP_3));
static_assert(same(kKeyKp4, SDL_SCANCODE_KP_4));
static_assert(same(kKeyKp5, SDL_SCANCODE_KP_5));
static_assert(same(kKeyKp6, SDL_SCANCODE_KP_6));
static_assert(same(kKeyKp7, SDL_SCANCODE_KP_7));
static_assert(same(kKeyKp8, SDL_SCANCODE_KP_8));
static_assert(same(kKeyKp9, SDL_SCANCODE_KP_9));
static_assert(same(kKeyKp0, SDL_SCANCODE_KP_0));
static_assert(same(kKeyKpPeriod, SDL_SCANCODE_KP_PERIOD));
static_assert(same(kKeyNonUsBackslash, SDL_SCANCODE_NONUSBACKSLASH));
static_assert(same(kKeyHelp, SDL_SCANCODE_HELP));
static_assert(same(kKeyKpLeftParen, SDL_SCANCODE_KP_LEFTPAREN));
static_assert(same(kKeyKpRightParen, SDL_SCANCODE_KP_RIGHTPAREN));
static_assert(same(kKeyLeftCtrl, SDL_SCANCODE_LCTRL));
static_assert(same(kKeyLeftShift, SDL_SCANCODE_LSHIFT));
static_assert(same(kKeyLeftAlt, SDL_SCANCODE_LALT));
static_assert(same(kKeyLeftGui, SDL_SCANCODE_LGUI));
static_assert(same(kKeyRightCtrl, SDL_SCANCODE_RCTRL));
static_assert(same(kKeyRightShift, SDL_SCANCODE_RSHIFT));
static_assert(same(kKeyRightAlt, SDL_SCANCODE_RALT));
static_assert(same(kKeyRightGui, SDL_SCANCODE_RGUI));
static_assert(kKeyPositions == SDL_NUM_SCANCODES);

int scancode_named(const char* name) {
  SDL_Scancode s = SDL_GetScancodeFromName(name);
  return s == SDL_SCANCODE_UNKNOWN ? 0 : static_cast<int>(s);
}

}  // namespace zorna::platform

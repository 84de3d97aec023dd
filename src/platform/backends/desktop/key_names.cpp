#include "platform/backends/desktop/key_names.h"

#include <SDL.h>

#include "platform/windows/keymap.h"

namespace zorna::platform {

// The desktop hands SDL's scancodes to the key map as they are.
static_assert(kKeyA == SDL_SCANCODE_A);
static_assert(kKeyB == SDL_SCANCODE_B);
static_assert(kKeyC == SDL_SCANCODE_C);
static_assert(kKeyD == SDL_SCANCODE_D);
static_assert(kKeyE == SDL_SCANCODE_E);
static_assert(kKeyF == SDL_SCANCODE_F);
static_assert(kKeyG == SDL_SCANCODE_G);
static_assert(kKeyH == SDL_SCANCODE_H);
static_assert(kKeyI == SDL_SCANCODE_I);
static_assert(kKeyJ == SDL_SCANCODE_J);
static_assert(kKeyK == SDL_SCANCODE_K);
static_assert(kKeyL == SDL_SCANCODE_L);
static_assert(kKeyM == SDL_SCANCODE_M);
static_assert(kKeyN == SDL_SCANCODE_N);
static_assert(kKeyO == SDL_SCANCODE_O);
static_assert(kKeyP == SDL_SCANCODE_P);
static_assert(kKeyQ == SDL_SCANCODE_Q);
static_assert(kKeyR == SDL_SCANCODE_R);
static_assert(kKeyS == SDL_SCANCODE_S);
static_assert(kKeyT == SDL_SCANCODE_T);
static_assert(kKeyU == SDL_SCANCODE_U);
static_assert(kKeyV == SDL_SCANCODE_V);
static_assert(kKeyW == SDL_SCANCODE_W);
static_assert(kKeyX == SDL_SCANCODE_X);
static_assert(kKeyY == SDL_SCANCODE_Y);
static_assert(kKeyZ == SDL_SCANCODE_Z);
static_assert(kKey1 == SDL_SCANCODE_1);
static_assert(kKey2 == SDL_SCANCODE_2);
static_assert(kKey3 == SDL_SCANCODE_3);
static_assert(kKey4 == SDL_SCANCODE_4);
static_assert(kKey5 == SDL_SCANCODE_5);
static_assert(kKey6 == SDL_SCANCODE_6);
static_assert(kKey7 == SDL_SCANCODE_7);
static_assert(kKey8 == SDL_SCANCODE_8);
static_assert(kKey9 == SDL_SCANCODE_9);
static_assert(kKey0 == SDL_SCANCODE_0);
static_assert(kKeyReturn == SDL_SCANCODE_RETURN);
static_assert(kKeyEscape == SDL_SCANCODE_ESCAPE);
static_assert(kKeyBackspace == SDL_SCANCODE_BACKSPACE);
static_assert(kKeyTab == SDL_SCANCODE_TAB);
static_assert(kKeySpace == SDL_SCANCODE_SPACE);
static_assert(kKeyMinus == SDL_SCANCODE_MINUS);
static_assert(kKeyEquals == SDL_SCANCODE_EQUALS);
static_assert(kKeyLeftBracket == SDL_SCANCODE_LEFTBRACKET);
static_assert(kKeyRightBracket == SDL_SCANCODE_RIGHTBRACKET);
static_assert(kKeyBackslash == SDL_SCANCODE_BACKSLASH);
static_assert(kKeyNonUsHash == SDL_SCANCODE_NONUSHASH);
static_assert(kKeySemicolon == SDL_SCANCODE_SEMICOLON);
static_assert(kKeyApostrophe == SDL_SCANCODE_APOSTROPHE);
static_assert(kKeyGrave == SDL_SCANCODE_GRAVE);
static_assert(kKeyComma == SDL_SCANCODE_COMMA);
static_assert(kKeyPeriod == SDL_SCANCODE_PERIOD);
static_assert(kKeySlash == SDL_SCANCODE_SLASH);
static_assert(kKeyCapsLock == SDL_SCANCODE_CAPSLOCK);
static_assert(kKeyF1 == SDL_SCANCODE_F1);
static_assert(kKeyF2 == SDL_SCANCODE_F2);
static_assert(kKeyF3 == SDL_SCANCODE_F3);
static_assert(kKeyF4 == SDL_SCANCODE_F4);
static_assert(kKeyF5 == SDL_SCANCODE_F5);
static_assert(kKeyF6 == SDL_SCANCODE_F6);
static_assert(kKeyF7 == SDL_SCANCODE_F7);
static_assert(kKeyF8 == SDL_SCANCODE_F8);
static_assert(kKeyF9 == SDL_SCANCODE_F9);
static_assert(kKeyF10 == SDL_SCANCODE_F10);
static_assert(kKeyF11 == SDL_SCANCODE_F11);
static_assert(kKeyF12 == SDL_SCANCODE_F12);
static_assert(kKeyInsert == SDL_SCANCODE_INSERT);
static_assert(kKeyHome == SDL_SCANCODE_HOME);
static_assert(kKeyPageUp == SDL_SCANCODE_PAGEUP);
static_assert(kKeyDelete == SDL_SCANCODE_DELETE);
static_assert(kKeyEnd == SDL_SCANCODE_END);
static_assert(kKeyPageDown == SDL_SCANCODE_PAGEDOWN);
static_assert(kKeyRight == SDL_SCANCODE_RIGHT);
static_assert(kKeyLeft == SDL_SCANCODE_LEFT);
static_assert(kKeyDown == SDL_SCANCODE_DOWN);
static_assert(kKeyUp == SDL_SCANCODE_UP);
static_assert(kKeyKpDivide == SDL_SCANCODE_KP_DIVIDE);
static_assert(kKeyKpMultiply == SDL_SCANCODE_KP_MULTIPLY);
static_assert(kKeyKpMinus == SDL_SCANCODE_KP_MINUS);
static_assert(kKeyKpPlus == SDL_SCANCODE_KP_PLUS);
static_assert(kKeyKpEnter == SDL_SCANCODE_KP_ENTER);
static_assert(kKeyKp1 == SDL_SCANCODE_KP_1);
static_assert(kKeyKp2 == SDL_SCANCODE_KP_2);
static_assert(kKeyKp3 == SDL_SCANCODE_KP_3);
static_assert(kKeyKp4 == SDL_SCANCODE_KP_4);
static_assert(kKeyKp5 == SDL_SCANCODE_KP_5);
static_assert(kKeyKp6 == SDL_SCANCODE_KP_6);
static_assert(kKeyKp7 == SDL_SCANCODE_KP_7);
static_assert(kKeyKp8 == SDL_SCANCODE_KP_8);
static_assert(kKeyKp9 == SDL_SCANCODE_KP_9);
static_assert(kKeyKp0 == SDL_SCANCODE_KP_0);
static_assert(kKeyKpPeriod == SDL_SCANCODE_KP_PERIOD);
static_assert(kKeyNonUsBackslash == SDL_SCANCODE_NONUSBACKSLASH);
static_assert(kKeyHelp == SDL_SCANCODE_HELP);
static_assert(kKeyKpLeftParen == SDL_SCANCODE_KP_LEFTPAREN);
static_assert(kKeyKpRightParen == SDL_SCANCODE_KP_RIGHTPAREN);
static_assert(kKeyLeftCtrl == SDL_SCANCODE_LCTRL);
static_assert(kKeyLeftShift == SDL_SCANCODE_LSHIFT);
static_assert(kKeyLeftAlt == SDL_SCANCODE_LALT);
static_assert(kKeyLeftGui == SDL_SCANCODE_LGUI);
static_assert(kKeyRightCtrl == SDL_SCANCODE_RCTRL);
static_assert(kKeyRightShift == SDL_SCANCODE_RSHIFT);
static_assert(kKeyRightAlt == SDL_SCANCODE_RALT);
static_assert(kKeyRightGui == SDL_SCANCODE_RGUI);
static_assert(kKeyPositions == SDL_NUM_SCANCODES);

int scancode_named(const char* name) {
  SDL_Scancode s = SDL_GetScancodeFromName(name);
  return s == SDL_SCANCODE_UNKNOWN ? 0 : static_cast<int>(s);
}

}  // namespace zorna::platform

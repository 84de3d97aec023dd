#include "platform/windows/keymap.h"

#include <SDL_scancode.h>

#include <array>

namespace zorna::platform {
namespace {

constexpr int16_t kNone = -1;

struct Key {
  SDL_Scancode scancode;
  uint8_t code;
};

// Keys by their position on the keyboard: the Amiga's codes, with the PC
// keys that AmigaOS and AROS added (Insert, Page Up/Down, Home, End, F11,
// F12).
constexpr Key kKeys[] = {
    {SDL_SCANCODE_GRAVE, 0x00},        {SDL_SCANCODE_1, 0x01},
    {SDL_SCANCODE_2, 0x02},            {SDL_SCANCODE_3, 0x03},
    {SDL_SCANCODE_4, 0x04},            {SDL_SCANCODE_5, 0x05},
    {SDL_SCANCODE_6, 0x06},            {SDL_SCANCODE_7, 0x07},
    {SDL_SCANCODE_8, 0x08},            {SDL_SCANCODE_9, 0x09},
    {SDL_SCANCODE_0, 0x0A},            {SDL_SCANCODE_MINUS, 0x0B},
    {SDL_SCANCODE_EQUALS, 0x0C},       {SDL_SCANCODE_BACKSLASH, 0x0D},
    {SDL_SCANCODE_KP_0, 0x0F},         {SDL_SCANCODE_Q, 0x10},
    {SDL_SCANCODE_W, 0x11},            {SDL_SCANCODE_E, 0x12},
    {SDL_SCANCODE_R, 0x13},            {SDL_SCANCODE_T, 0x14},
    {SDL_SCANCODE_Y, 0x15},            {SDL_SCANCODE_U, 0x16},
    {SDL_SCANCODE_I, 0x17},            {SDL_SCANCODE_O, 0x18},
    {SDL_SCANCODE_P, 0x19},            {SDL_SCANCODE_LEFTBRACKET, 0x1A},
    {SDL_SCANCODE_RIGHTBRACKET, 0x1B}, {SDL_SCANCODE_KP_1, 0x1D},
    {SDL_SCANCODE_KP_2, 0x1E},         {SDL_SCANCODE_KP_3, 0x1F},
    {SDL_SCANCODE_A, 0x20},            {SDL_SCANCODE_S, 0x21},
    {SDL_SCANCODE_D, 0x22},            {SDL_SCANCODE_F, 0x23},
    {SDL_SCANCODE_G, 0x24},            {SDL_SCANCODE_H, 0x25},
    {SDL_SCANCODE_J, 0x26},            {SDL_SCANCODE_K, 0x27},
    {SDL_SCANCODE_L, 0x28},            {SDL_SCANCODE_SEMICOLON, 0x29},
    {SDL_SCANCODE_APOSTROPHE, 0x2A},   {SDL_SCANCODE_NONUSHASH, 0x2B},
    {SDL_SCANCODE_KP_4, 0x2D},         {SDL_SCANCODE_KP_5, 0x2E},
    {SDL_SCANCODE_KP_6, 0x2F},         {SDL_SCANCODE_NONUSBACKSLASH, 0x30},
    {SDL_SCANCODE_Z, 0x31},            {SDL_SCANCODE_X, 0x32},
    {SDL_SCANCODE_C, 0x33},            {SDL_SCANCODE_V, 0x34},
    {SDL_SCANCODE_B, 0x35},            {SDL_SCANCODE_N, 0x36},
    {SDL_SCANCODE_M, 0x37},            {SDL_SCANCODE_COMMA, 0x38},
    {SDL_SCANCODE_PERIOD, 0x39},       {SDL_SCANCODE_SLASH, 0x3A},
    {SDL_SCANCODE_KP_PERIOD, 0x3C},    {SDL_SCANCODE_KP_7, 0x3D},
    {SDL_SCANCODE_KP_8, 0x3E},         {SDL_SCANCODE_KP_9, 0x3F},
    {SDL_SCANCODE_SPACE, 0x40},        {SDL_SCANCODE_BACKSPACE, 0x41},
    {SDL_SCANCODE_TAB, 0x42},          {SDL_SCANCODE_KP_ENTER, 0x43},
    {SDL_SCANCODE_RETURN, 0x44},       {SDL_SCANCODE_ESCAPE, 0x45},
    {SDL_SCANCODE_DELETE, 0x46},       {SDL_SCANCODE_INSERT, 0x47},
    {SDL_SCANCODE_PAGEUP, 0x48},       {SDL_SCANCODE_PAGEDOWN, 0x49},
    {SDL_SCANCODE_KP_MINUS, 0x4A},     {SDL_SCANCODE_F11, 0x4B},
    {SDL_SCANCODE_UP, 0x4C},           {SDL_SCANCODE_DOWN, 0x4D},
    {SDL_SCANCODE_RIGHT, 0x4E},        {SDL_SCANCODE_LEFT, 0x4F},
    {SDL_SCANCODE_F1, 0x50},           {SDL_SCANCODE_F2, 0x51},
    {SDL_SCANCODE_F3, 0x52},           {SDL_SCANCODE_F4, 0x53},
    {SDL_SCANCODE_F5, 0x54},           {SDL_SCANCODE_F6, 0x55},
    {SDL_SCANCODE_F7, 0x56},           {SDL_SCANCODE_F8, 0x57},
    {SDL_SCANCODE_F9, 0x58},           {SDL_SCANCODE_F10, 0x59},
    {SDL_SCANCODE_KP_LEFTPAREN, 0x5A}, {SDL_SCANCODE_KP_RIGHTPAREN, 0x5B},
    {SDL_SCANCODE_KP_DIVIDE, 0x5C},    {SDL_SCANCODE_KP_MULTIPLY, 0x5D},
    {SDL_SCANCODE_KP_PLUS, 0x5E},      {SDL_SCANCODE_HELP, 0x5F},
    {SDL_SCANCODE_LSHIFT, 0x60},       {SDL_SCANCODE_RSHIFT, 0x61},
    {SDL_SCANCODE_CAPSLOCK, 0x62},     {SDL_SCANCODE_LCTRL, 0x63},
    {SDL_SCANCODE_RCTRL, 0x63},        {SDL_SCANCODE_LALT, 0x64},
    {SDL_SCANCODE_RALT, 0x65},         {SDL_SCANCODE_LGUI, 0x66},
    {SDL_SCANCODE_RGUI, 0x67},         {SDL_SCANCODE_F12, 0x6F},
    {SDL_SCANCODE_HOME, 0x70},         {SDL_SCANCODE_END, 0x71},
};

// The table by scancode; kNone where the Amiga has no key.
const std::array<int16_t, SDL_NUM_SCANCODES>& codes() {
  static const auto table = [] {
    std::array<int16_t, SDL_NUM_SCANCODES> t;
    t.fill(kNone);
    for (const Key& k : kKeys) t[k.scancode] = k.code;
    return t;
  }();
  return table;
}

bool numeric_pad(int scancode) {
  return (scancode >= SDL_SCANCODE_KP_DIVIDE && scancode <= SDL_SCANCODE_KP_PERIOD) ||
         scancode == SDL_SCANCODE_KP_LEFTPAREN || scancode == SDL_SCANCODE_KP_RIGHTPAREN;
}

}  // namespace

uint16_t amiga_qualifier(const Held& h) {
  uint16_t q = 0;
  if (h.left_shift) q |= 0x1;
  if (h.right_shift) q |= 0x2;
  if (h.caps_lock) q |= 0x4;
  if (h.control) q |= 0x8;
  if (h.left_alt) q |= 0x10;
  if (h.right_alt) q |= 0x20;
  if (h.left_amiga) q |= 0x40;
  if (h.right_amiga) q |= 0x80;
  if (h.middle_button) q |= 0x1000;
  if (h.right_button) q |= 0x2000;
  if (h.left_button) q |= 0x4000;
  return q;
}

bool raw_key(int scancode, bool down, bool repeat, const Held& held, RawKey* out) {
  if (scancode < 0 || scancode >= SDL_NUM_SCANCODES || codes()[scancode] == kNone) return false;
  out->code = static_cast<uint16_t>(codes()[scancode] | (down ? 0 : 0x80));
  out->qualifier = amiga_qualifier(held);
  if (numeric_pad(scancode)) out->qualifier |= 0x100;
  if (down && repeat) out->qualifier |= 0x200;
  return true;
}

uint8_t control_char(int scancode) {
  switch (scancode) {
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER: return 13;
    case SDL_SCANCODE_ESCAPE: return 27;
    case SDL_SCANCODE_BACKSPACE: return 8;
    case SDL_SCANCODE_TAB: return 9;
    case SDL_SCANCODE_DELETE: return 127;
    default: return 0;
  }
}

std::string latin1(const std::string& utf8) {
  std::string out;
  for (size_t k = 0; k < utf8.size();) {
    auto byte = [&](size_t n) { return static_cast<unsigned char>(utf8[n]); };
    unsigned char lead = byte(k);
    size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || k + length > utf8.size()) {
      ++k;
      continue;
    }
    uint32_t cp = length == 1 ? lead : lead & (0x7F >> length);
    bool valid = true;
    for (size_t n = 1; n < length; ++n) {
      valid = valid && (byte(k + n) & 0xC0) == 0x80;
      cp = cp << 6 | (byte(k + n) & 0x3F);
    }
    if (!valid) {
      ++k;
      continue;
    }
    // Only two-byte sequences of 0x80-0xFF and plain ASCII are Latin-1.
    if (cp <= 0xFF && (length == 1 || (length == 2 && cp >= 0x80))) out += static_cast<char>(cp);
    k += length;
  }
  return out;
}

}  // namespace zorna::platform

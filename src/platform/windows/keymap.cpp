#include "platform/windows/keymap.h"

#include <array>

namespace zorna::platform {
namespace {

constexpr int16_t kNone = -1;

struct Key {
  KeyPosition position;
  uint8_t code;
};

// Keys by their position on the keyboard: the Amiga's codes, with the PC
// keys that AmigaOS and AROS added (Insert, Page Up/Down, Home, End, F11,
// F12).
constexpr Key kKeys[] = {
    {kKeyGrave, 0x00},        {kKey1, 0x01},
    {kKey2, 0x02},            {kKey3, 0x03},
    {kKey4, 0x04},            {kKey5, 0x05},
    {kKey6, 0x06},            {kKey7, 0x07},
    {kKey8, 0x08},            {kKey9, 0x09},
    {kKey0, 0x0A},            {kKeyMinus, 0x0B},
    {kKeyEquals, 0x0C},       {kKeyBackslash, 0x0D},
    {kKeyKp0, 0x0F},         {kKeyQ, 0x10},
    {kKeyW, 0x11},            {kKeyE, 0x12},
    {kKeyR, 0x13},            {kKeyT, 0x14},
    {kKeyY, 0x15},            {kKeyU, 0x16},
    {kKeyI, 0x17},            {kKeyO, 0x18},
    {kKeyP, 0x19},            {kKeyLeftBracket, 0x1A},
    {kKeyRightBracket, 0x1B}, {kKeyKp1, 0x1D},
    {kKeyKp2, 0x1E},         {kKeyKp3, 0x1F},
    {kKeyA, 0x20},            {kKeyS, 0x21},
    {kKeyD, 0x22},            {kKeyF, 0x23},
    {kKeyG, 0x24},            {kKeyH, 0x25},
    {kKeyJ, 0x26},            {kKeyK, 0x27},
    {kKeyL, 0x28},            {kKeySemicolon, 0x29},
    {kKeyApostrophe, 0x2A},   {kKeyNonUsHash, 0x2B},
    {kKeyKp4, 0x2D},         {kKeyKp5, 0x2E},
    {kKeyKp6, 0x2F},         {kKeyNonUsBackslash, 0x30},
    {kKeyZ, 0x31},            {kKeyX, 0x32},
    {kKeyC, 0x33},            {kKeyV, 0x34},
    {kKeyB, 0x35},            {kKeyN, 0x36},
    {kKeyM, 0x37},            {kKeyComma, 0x38},
    {kKeyPeriod, 0x39},       {kKeySlash, 0x3A},
    {kKeyKpPeriod, 0x3C},    {kKeyKp7, 0x3D},
    {kKeyKp8, 0x3E},         {kKeyKp9, 0x3F},
    {kKeySpace, 0x40},        {kKeyBackspace, 0x41},
    {kKeyTab, 0x42},          {kKeyKpEnter, 0x43},
    {kKeyReturn, 0x44},       {kKeyEscape, 0x45},
    {kKeyDelete, 0x46},       {kKeyInsert, 0x47},
    {kKeyPageUp, 0x48},       {kKeyPageDown, 0x49},
    {kKeyKpMinus, 0x4A},     {kKeyF11, 0x4B},
    {kKeyUp, 0x4C},           {kKeyDown, 0x4D},
    {kKeyRight, 0x4E},        {kKeyLeft, 0x4F},
    {kKeyF1, 0x50},           {kKeyF2, 0x51},
    {kKeyF3, 0x52},           {kKeyF4, 0x53},
    {kKeyF5, 0x54},           {kKeyF6, 0x55},
    {kKeyF7, 0x56},           {kKeyF8, 0x57},
    {kKeyF9, 0x58},           {kKeyF10, 0x59},
    {kKeyKpLeftParen, 0x5A}, {kKeyKpRightParen, 0x5B},
    {kKeyKpDivide, 0x5C},    {kKeyKpMultiply, 0x5D},
    {kKeyKpPlus, 0x5E},      {kKeyHelp, 0x5F},
    {kKeyLeftShift, 0x60},       {kKeyRightShift, 0x61},
    {kKeyCapsLock, 0x62},     {kKeyLeftCtrl, 0x63},
    {kKeyRightCtrl, 0x63},        {kKeyLeftAlt, 0x64},
    {kKeyRightAlt, 0x65},         {kKeyLeftGui, 0x66},
    {kKeyRightGui, 0x67},         {kKeyF12, 0x6F},
    {kKeyHome, 0x70},         {kKeyEnd, 0x71},
};

// The table by position; kNone where the Amiga has no key.
const std::array<int16_t, kKeyPositions>& codes() {
  static const auto table = [] {
    std::array<int16_t, kKeyPositions> t;
    t.fill(kNone);
    for (const Key& k : kKeys) t[k.position] = k.code;
    return t;
  }();
  return table;
}

bool numeric_pad(int position) {
  return (position >= kKeyKpDivide && position <= kKeyKpPeriod) ||
         position == kKeyKpLeftParen || position == kKeyKpRightParen;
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

bool raw_key(int position, bool down, bool repeat, const Held& held, RawKey* out) {
  if (position < 0 || position >= kKeyPositions || codes()[position] == kNone) return false;
  out->code = static_cast<uint16_t>(codes()[position] | (down ? 0 : 0x80));
  out->qualifier = amiga_qualifier(held);
  if (numeric_pad(position)) out->qualifier |= 0x100;
  if (down && repeat) out->qualifier |= 0x200;
  return true;
}

uint8_t control_char(int position) {
  switch (position) {
    case kKeyReturn:
    case kKeyKpEnter: return 13;
    case kKeyEscape: return 27;
    case kKeyBackspace: return 8;
    case kKeyTab: return 9;
    case kKeyDelete: return 127;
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

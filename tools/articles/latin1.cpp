/*
 * Decodes UTF-8 one sequence at a time and writes each character as a single byte. The lead byte
 * sets the sequence length, the continuation bytes add six bits each, and the finished code point
 * is checked before it is stored. The first fault ends the conversion with a message; bytes then
 * still holds the text before it, so callers must test error first.
 */
#include "latin1.h"

#include <cstdint>

namespace zorna::articles {
namespace {

std::string where(std::string_view file, int line, const std::string& reason) {
  return std::string(file) + ":" + std::to_string(line) + ": " + reason;
}

std::string hex(uint32_t value, int digits) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string h;
  // Starts at the highest digit wanted: four digits begin with a shift of 12. Higher digits are
  // dropped, so the caller must ask for enough.
  for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) h += kDigits[(value >> shift) & 0xF];
  return h;
}

}  // namespace

Conversion utf8_to_latin1(std::string_view utf8, std::string_view file) {
  Conversion out;
  out.bytes.reserve(utf8.size());
  int line = 1;
  size_t k = 0;
  while (k < utf8.size()) {
    const auto lead = static_cast<uint8_t>(utf8[k]);
    int extra = 0;
    uint32_t cp = lead;
    if (lead >= 0xF0 && lead <= 0xF4) {
      extra = 3;
      cp = lead & 0x07;
    } else if (lead >= 0xE0 && lead < 0xF0) {
      extra = 2;
      cp = lead & 0x0F;
    } else if (lead >= 0xC2 && lead < 0xE0) {
      // C0 and C1 could only begin overlong forms and fall through to the malformed branch, which
      // is why the overlong test below covers only longer sequences.
      extra = 1;
      cp = lead & 0x1F;
    } else if (lead >= 0x80) {
      out.error = where(file, line, "malformed UTF-8 (byte 0x" + hex(lead, 2) + ")");
      return out;
    }
    for (int n = 1; n <= extra; ++n) {
      if (k + n >= utf8.size() || (static_cast<uint8_t>(utf8[k + n]) & 0xC0) != 0x80) {
        out.error = where(file, line, "malformed UTF-8 (a sequence is cut short)");
        return out;
      }
      // C3 A9 gives 3 << 6 | 0x29 = 0xE9, one output byte.
      cp = cp << 6 | (static_cast<uint8_t>(utf8[k + n]) & 0x3F);
    }
    const bool overlong = (extra == 2 && cp < 0x800) || (extra == 3 && cp < 0x10000);
    if (overlong || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
      out.error = where(file, line, "malformed UTF-8 (overlong or invalid code point)");
      return out;
    }
    if (cp > 0xFF) {
      out.error = where(file, line, "U+" + hex(cp, cp > 0xFFFFF ? 6 : cp > 0xFFFF ? 5 : 4) + " has no 8-bit form (only U+0000-U+00FF can be used)");
      return out;
    }
    out.bytes += static_cast<char>(cp);
    // Counted after the checks, so an error names the line its character stands on.
    if (cp == '\n') ++line;
    k += static_cast<size_t>(extra) + 1;
  }
  return out;
}

}  // namespace zorna::articles

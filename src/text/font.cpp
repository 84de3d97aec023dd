// The texture font: its image and the glyph that each text byte shows.
#include <cstdio>

#include "platform/files.h"
#include "platform/memory.h"
#include "text/text.h"

namespace zorna {

uint8_t* image_font = nullptr;

namespace {

// The unaccented letters of the Latin-1 letters 0xC0-0xFF; 0 for the two
// signs among them (multiplication and division), which show nothing.
constexpr char kLatin1Base[] =
    "AAAAAAAC"
    "EEEEIIII"
    "DNOOOOO\0"
    "OUUUUYTs"
    "aaaaaaac"
    "eeeeiiii"
    "dnooooo\0"
    "ouuuuyty";
static_assert(sizeof kLatin1Base == 64 + 1);

int32_t advance_of(uint8_t c) {
  switch (c) {
    case '~': return 1;
    case 'i': case 'l': case 'I': case '!': case '\'': case ',': case '.': return 2;
    case 'j': case ':': return 3;
    case 'f': case 'r': case 't': case '1': case '"': case '(': case ')': case '-': case '/': case '\\':
      return 4;
    case 'k': case 'J': return 5;
    case 'B': case 'C': case 'D': case 'H': case 'K': case 'N': case 'R': case 'S': case 'U': case 'X':
    case 'Z': case '&':
      return 7;
    case 'm': case 'A': case 'G': case 'M': case 'O': case 'Q': case 'V': case 'Y': return 8;
    case 'w': case '%': return 10;
    case '@': return 11;
    case 'W': return 12;
    default: return 6;
  }
}

}  // namespace

Glyph glyph_for(uint8_t byte) {
  if (byte == 0x09) return {0, 15};
  if (byte == '~') return {0, 1};
  if (byte >= 0x20 && byte <= 0x7F) return {byte - 32, advance_of(byte)};
  if (byte >= 0xC0 && kLatin1Base[byte - 0xC0] != 0) return glyph_for(static_cast<uint8_t>(kLatin1Base[byte - 0xC0]));
  return {0, 0};
}

int16_t load_font() {
  image_font = static_cast<uint8_t*>(mem_alloc_clear(kFontBytes));
  if (!image_font) {
    std::puts("sorry, can't malloc for texfont");
    return 0;
  }
  std::FILE* f = open_file("PROGDIR:data/16bit-tex_font.raw", "rb");
  if (!f) {
    std::puts("can't open file PROGDIR:data/16bit-tex_font.raw");
    return 0;
  }
  (void)std::fread(image_font, 1, kFontBytes, f);
  std::fclose(f);
  return 1;
}

}  // namespace zorna

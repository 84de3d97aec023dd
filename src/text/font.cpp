// The texture font: its image and the glyph that each text byte shows.
#include <array>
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

// Advance widths of the characters that are not 6 pixels wide.
struct Width {
  const char* chars;
  int32_t width;
};
constexpr Width kWidths[] = {
    {"ilI!',.", 2},  {"j:", 3},  {"frt1\"()-/\\", 4}, {"kJ", 5}, {"BCDHKNRSUXZ&", 7},
    {"mAGMOQVY", 8}, {"w%", 10}, {"@", 11},           {"W", 12},
};

constexpr std::array<uint8_t, 128> make_advances() {
  std::array<uint8_t, 128> a{};
  a.fill(6);
  for (const Width& w : kWidths)
    for (const char* c = w.chars; *c; ++c) a[static_cast<uint8_t>(*c)] = static_cast<uint8_t>(w.width);
  return a;
}
constexpr std::array<uint8_t, 128> kAdvance = make_advances();

}  // namespace

Glyph glyph_for(uint8_t byte) {
  if (byte == 0x09) return {0, 15};
  if (byte == '~') return {0, 1};  // both blanks come from cell 0
  if (byte >= 0x20 && byte <= 0x7F) return {byte - 32, kAdvance[byte]};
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
  // A short file leaves the rest of the cleared font blank.
  [[maybe_unused]] const size_t got = std::fread(image_font, 1, kFontBytes, f);
  std::fclose(f);
  return 1;
}

}  // namespace zorna

// The magazine's proportional pixel font, read from its text source (glyphs
// drawn as '#'/'.' grids), and 1-bit masks built from it: set text, bold,
// scale up smoothly for logo lettering.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "canvas.h"

namespace pics {

constexpr int kGlyphRows = 10;  // rows 4..13 of a font cell

struct Glyph {
  int advance = 0;                        // columns, the blank spacing column included
  std::array<uint16_t, kGlyphRows> rows{};  // bit x set: ink in column x
  bool ink(int x, int y) const { return x >= 0 && x < 16 && y >= 0 && y < kGlyphRows && (rows[y] >> x & 1); }
};

struct PixFont {
  std::array<Glyph, 96> glyphs{};  // codes 0x20..0x7F
  // The advance the typesetter uses: tilde 1 and tab 15 (both blank).
  int advance(unsigned char c) const;
  const Glyph* glyph(unsigned char c) const;  // null for blanks and codes without a cell
  int width(std::string_view text) const;
};

// Reads the font source; on failure returns false with a message naming the line.
bool load_font(const std::string& path, PixFont& font, std::string& error);

struct Mask {
  int w = 0, h = 0;
  std::vector<uint8_t> m;
  Mask() = default;
  Mask(int width, int height) : w(width), h(height), m(static_cast<size_t>(width) * height, 0) {}
  bool at(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h && m[static_cast<size_t>(y) * w + x]; }
  void set(int x, int y) {
    if (x >= 0 && y >= 0 && x < w && y < h) m[static_cast<size_t>(y) * w + x] = 1;
  }
};

// The text set in one line, kGlyphRows high; extra adds blank columns after each glyph.
Mask text_mask(const PixFont& font, std::string_view text, int extra = 0);
// Thickens every stroke by one pixel to the right and one downwards.
Mask bolden(const Mask& m);
// EPX/Scale2x: doubles the size and rounds diagonal steps.
Mask scale2x(const Mask& m);
// Grows the mask by r pixels in every direction (a round brush); adds a margin of r.
Mask dilate(const Mask& m, int r);

// Colour of an ink pixel: glyph row (0..9) and canvas position.
using InkFn = std::function<Rgb(int row, int x, int y)>;
// Draws text with the top of its 10-row box at y; returns the pen after it.
int draw_text(Canvas& cv, const PixFont& font, int x, int y, std::string_view text, const InkFn& ink);
int draw_text(Canvas& cv, const PixFont& font, int x, int y, std::string_view text, Rgb col);
// Text with a one-pixel dark shadow below and to the right.
int draw_text_shadow(Canvas& cv, const PixFont& font, int x, int y, std::string_view text, const InkFn& ink,
                     Rgb shadow);

}  // namespace pics

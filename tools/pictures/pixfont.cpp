/*
 * Turns text into pixels with a font read from a text file. load_font has to fill a PixFont first;
 * from then on advance gives the pen step of a code and glyph its ink, and text_mask and draw_text
 * walk a string with these two. bolden, scale2x and dilate build a new mask from another, so they
 * can be chained. Masks read as blank outside their bounds and ignore writes there, which is why
 * no edge needs its own case.
 */
#include "pixfont.h"

#include <fstream>

namespace pics {

// Tilde and tab are settled before the lookup, so a tilde drawn in the font source has no effect.
// Codes outside the table take no room.
int PixFont::advance(unsigned char c) const {
  if (c == '~') return 1;
  if (c == '\t') return 15;
  if (c < 0x20 || c > 0x7F) return 0;
  return glyphs[c - 0x20].advance;
}

// Null means no ink, not no width: callers still add advance(), since a space has a cell whose
// advance counts.
const Glyph* PixFont::glyph(unsigned char c) const {
  if (c <= 0x20 || c > 0x7F || c == '~') return nullptr;
  return &glyphs[c - 0x20];
}

int PixFont::width(std::string_view text) const {
  int w = 0;
  for (char ch : text) w += advance(static_cast<unsigned char>(ch));
  return w;
}

static bool parse_name(const std::string& name, int& code) {
  if (name == "space") code = 0x20;
  else if (name.size() == 1) code = static_cast<unsigned char>(name[0]);
  else if (name.size() == 4 && name.compare(0, 2, "0x") == 0) code = std::stoi(name.substr(2), nullptr, 16);
  else return false;
  return code >= 0x20 && code <= 0x7F;
}

bool load_font(const std::string& path, PixFont& font, std::string& error) {
  std::ifstream in(path);
  if (!in) {
    error = "cannot open " + path;
    return false;
  }
  std::string line;
  // code is the glyph being read, or -1 between glyphs; row counts its rows so far.
  int lineno = 0, code = -1, row = 0;
  auto fail = [&](const std::string& why) {
    error = path + ":" + std::to_string(lineno) + ": " + why;
    return false;
  };
  while (std::getline(in, line)) {
    ++lineno;
    // Blank lines pass only between glyphs; inside one they go on to the width check and fail.
    if (line.compare(0, 2, "//") == 0 || (line.empty() && code < 0)) continue;
    if (line.compare(0, 6, "glyph ") == 0) {
      if (code >= 0) return fail("glyph ends after " + std::to_string(row) + " rows");
      if (!parse_name(line.substr(6), code)) return fail("unknown glyph name '" + line.substr(6) + "'");
      // A glyph already read has a nonzero advance, so font must arrive empty: loading into a
      // filled one fails here.
      if (font.glyphs[code - 0x20].advance) return fail("glyph defined twice");
      row = 0;
      continue;
    }
    if (code < 0) return fail("row outside a glyph");
    Glyph& g = font.glyphs[code - 0x20];
    int w = static_cast<int>(line.size());
    if (w < 1 || w > 16) return fail("a glyph row is 1 to 16 columns");
    if (row == 0) g.advance = w;
    else if (w != g.advance) return fail("rows of one glyph differ in width");
    for (int x = 0; x < w; ++x) {
      // Column 0 is the lowest bit: "#.#." is stored as 5.
      if (line[x] == '#') g.rows[row] |= static_cast<uint16_t>(1u << x);
      else if (line[x] != '.') return fail("a row holds only '#' and '.'");
    }
    if (line[w - 1] == '#') return fail("the last column is the spacing and stays blank");
    if (++row == kGlyphRows) code = -1;
  }
  if (code >= 0) return fail("glyph ends early");
  for (int c = 0x20; c <= 0x7F; ++c)
    if (c != '~' && !font.glyphs[c - 0x20].advance) {
      error = path + ": no glyph for code " + std::to_string(c);
      return false;
    }
  return true;
}

// The extra columns follow the last glyph too: three glyphs of advance 6 with extra 2 give a width
// of 24.
Mask text_mask(const PixFont& font, std::string_view text, int extra) {
  Mask m(font.width(text) + extra * static_cast<int>(text.size()), kGlyphRows);
  int pen = 0;
  for (char ch : text) {
    auto c = static_cast<unsigned char>(ch);
    if (const Glyph* g = font.glyph(c))
      for (int y = 0; y < kGlyphRows; ++y)
        for (int x = 0; x < g->advance; ++x)
          if (g->ink(x, y)) m.set(pen + x, y);
    pen += font.advance(c) + extra;
  }
  return m;
}

Mask bolden(const Mask& m) {
  Mask out(m.w + 1, m.h + 1);
  for (int y = 0; y < out.h; ++y)
    for (int x = 0; x < out.w; ++x)
      if (m.at(x, y) || m.at(x - 1, y) || m.at(x, y - 1) || m.at(x - 1, y - 1)) out.set(x, y);
  return out;
}

Mask scale2x(const Mask& m) {
  Mask out(m.w * 2, m.h * 2);
  for (int y = 0; y < m.h; ++y)
    for (int x = 0; x < m.w; ++x) {
      bool p = m.at(x, y), a = m.at(x, y - 1), b = m.at(x + 1, y), c = m.at(x - 1, y), d = m.at(x, y + 1);
      bool e0 = p, e1 = p, e2 = p, e3 = p;
      // A quarter takes the value of the two neighbours at its corner when they agree and each
      // differs from the one opposite. With a and c set and b, d and p blank, e0 becomes ink and
      // fills the step.
      if (c == a && c != d && a != b) e0 = a;
      if (a == b && a != c && b != d) e1 = b;
      if (d == c && d != b && c != a) e2 = c;
      if (b == d && b != a && d != c) e3 = d;
      if (e0) out.set(2 * x, 2 * y);
      if (e1) out.set(2 * x + 1, 2 * y);
      if (e2) out.set(2 * x, 2 * y + 1);
      if (e3) out.set(2 * x + 1, 2 * y + 1);
    }
  return out;
}

// The r / 2 term rounds the brush: r 2 accepts squared distances up to 5, a 5 x 5 square without
// its corners; r 1 gives a plus.
Mask dilate(const Mask& m, int r) {
  Mask out(m.w + 2 * r, m.h + 2 * r);
  for (int y = 0; y < m.h; ++y)
    for (int x = 0; x < m.w; ++x)
      if (m.at(x, y))
        for (int dy = -r; dy <= r; ++dy)
          for (int dx = -r; dx <= r; ++dx)
            if (dx * dx + dy * dy <= r * r + r / 2) out.set(x + r + dx, y + r + dy);
  return out;
}

int draw_text(Canvas& cv, const PixFont& font, int x, int y, std::string_view text, const InkFn& ink) {
  for (char ch : text) {
    auto c = static_cast<unsigned char>(ch);
    if (const Glyph* g = font.glyph(c))
      for (int row = 0; row < kGlyphRows; ++row)
        for (int col = 0; col < g->advance; ++col)
          if (g->ink(col, row)) cv.set(x + col, y + row, ink(row, x + col, y + row));
    x += font.advance(c);
  }
  return x;
}

int draw_text(Canvas& cv, const PixFont& font, int x, int y, std::string_view text, Rgb col) {
  return draw_text(cv, font, x, y, text, [col](int, int, int) { return col; });
}

int draw_text_shadow(Canvas& cv, const PixFont& font, int x, int y, std::string_view text, const InkFn& ink,
                     Rgb shadow) {
  // Shadow first, so the letters cover it; the pen returned is that of the letters.
  draw_text(cv, font, x + 1, y + 1, text, shadow);
  return draw_text(cv, font, x, y, text, ink);
}

}  // namespace pics

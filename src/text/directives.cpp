// The picture directives of article texts: full-width pictures (which may
// run on into the next strip), left pictures with the text beside them, and
// right pictures over the whole right buffer.
#include <cctype>
#include <cstring>

#include "platform/files.h"
#include "text/text.h"
#include "text/typeset_state.h"

namespace zorna {

bool unfinished_full_pict = false;
int32_t int_height_of_clip = 0;

namespace {

constexpr int32_t kFullRowBytes = 896;  // 448 pixels: 256 left, 192 right
std::FILE* full_pict_file = nullptr;

// Reads up to size bytes; what the file does not hold is zero.
void read_or_zero(std::FILE* f, uint8_t* to, size_t size) {
  size_t got = std::fread(to, 1, size, f);
  std::memset(to + got, 0, size - got);
}

// A decimal number: leading blanks, an optional sign, digits up to the
// first other character; 0 without digits.
int32_t parse_height(std::string_view t) {
  size_t k = 0;
  while (k < t.size() && std::isspace(static_cast<unsigned char>(t[k]))) ++k;
  bool negative = false;
  if (k < t.size() && (t[k] == '+' || t[k] == '-')) negative = t[k++] == '-';
  int32_t v = 0;
  for (; k < t.size() && std::isdigit(static_cast<unsigned char>(t[k])); ++k)
    if (v < 100000) v = v * 10 + (t[k] - '0');
  return negative ? -v : v;
}

// Opens a directive's picture inside PROGDIR; null after its line.
std::FILE* open_picture(std::string_view name) {
  std::FILE* f = open_file(name, "rb");
  if (!f) std::printf("can't open file %.*s\n", static_cast<int>(name.size()), name.data());
  return f;
}

// Copies lines of the open full-width picture from the current line down;
// returns how many lines did not fit in the strip.
int32_t copy_full_lines(int32_t lines) {
  const int32_t rows = lines * 16;
  uint8_t row[kFullRowBytes];
  for (int32_t r = 0; r < rows; ++r) {
    const int32_t at = off_y + r * kRowBytes;
    if (at >= kStripBytes) return (rows - r) / 16;
    read_or_zero(full_pict_file, row, sizeof row);
    std::memcpy(strip_left + at, row, kRowBytes);
    std::memcpy(strip_right + at, row + kRowBytes, kFullRowBytes - kRowBytes);
  }
  return 0;
}

}  // namespace

Step full_picture() {
  std::string_view name = directive_field(0xB0);
  int32_t h = parse_height(directive_field(0xB0));
  h = h < 1 ? 1 : h > 16 ? 16 : h;
  full_pict_file = open_picture(name);
  if (!full_pict_file) return Step::fail;
  int_height_of_clip = copy_full_lines(h);
  if (int_height_of_clip > 0) {
    unfinished_full_pict = true;
    return Step::done;
  }
  drop_full_picture();
  off_y += h * kLineBytes;
  return off_y >= kStripBytes ? Step::done : Step::go;
}

void finish_full_picture() {
  copy_full_lines(int_height_of_clip);
  drop_full_picture();
  off_y += int_height_of_clip * kLineBytes;
  to_right = false;
}

void drop_full_picture() {
  if (full_pict_file) std::fclose(full_pict_file);
  full_pict_file = nullptr;
  unfinished_full_pict = false;
}

// The text after a left picture runs in the right column to the strip's
// end. Rows of the picture below the strip's last line are cut.
Step left_picture() {
  std::string_view name = directive_field(0xB6);
  int32_t h = parse_height(directive_field(0xB6));
  if (h > 16) h = 16;
  to_right = true;
  right_column = true;
  std::FILE* f = open_picture(name);
  if (!f) return Step::fail;
  for (int32_t r = 0; r < h * 16 && off_y + r * kRowBytes < kStripBytes; ++r)
    read_or_zero(f, strip_left + off_y + r * kRowBytes, kRowBytes);
  std::fclose(f);
  return Step::go;
}

// Replaces the whole right buffer; text set afterwards goes over it.
Step right_picture() {
  std::FILE* f = open_picture(directive_field(0xBE));
  if (!f) return Step::fail;
  read_or_zero(f, strip_right, kStripBytes);
  std::fclose(f);
  return Step::go;
}

}  // namespace zorna

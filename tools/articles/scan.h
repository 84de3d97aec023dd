// A line-by-line model of how the typesetter lays out an article: where each
// source line lands (strip, line, column mode), and what in it will not show
// as written: bytes without a glyph, lines that wrap, directives that are not
// closed, pictures that are missing or of the wrong size, text drawn over a
// right picture, text after the end byte.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zorna::articles {

// Directive and control bytes of the article format.
constexpr uint8_t kEndByte = 0xA4;
constexpr uint8_t kFullPicture = 0xB0;
constexpr uint8_t kLeftPicture = 0xB6;
constexpr uint8_t kRightPicture = 0xBE;

// Line widths in pixels: a full line, and the right column beside a left
// picture.
constexpr int kFullWidth = 440;
constexpr int kColumnWidth = 184;

struct Finding {
  enum class Kind { error, warning };
  Kind kind;
  int line;  // source line, from 1
  std::string text;
};

// Where a source line starts and how wide it ends up.
struct LineLayout {
  int strip = 0;
  int line = 0;               // 0-15 within the strip
  bool right_column = false;  // set beside a left picture
  int width = 0;              // pen at the end of the line, in pixels
};

struct Scan {
  std::vector<Finding> findings;
  std::vector<LineLayout> lines;  // one per source line
  int strips = 0;                 // as the typesetter will count them
  int end_strip = -1;             // strip and line of the end byte, -1 when none
  int end_line = -1;
  bool has_errors() const;
};

// The size in bytes of the picture file a directive names, or -1 when there
// is no such file.
using PictureSize = std::function<long(std::string_view name)>;

Scan scan_article(std::string_view bytes, const PictureSize& picture_size);

}  // namespace zorna::articles

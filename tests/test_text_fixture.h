// Small fixtures for the article text tests: a PROGDIR with a test font,
// a headless display, pictures whose every pixel tells where it came from,
// and readers of the strip buffers.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "platform/fault.h"
#include "platform/memory.h"
#include "support/headless_display.h"
#include "support/temp_dir.h"
#include "text/text.h"

namespace zorna::test {

// Font pixel of cell c, row r, column x: alpha bit, cell, row, column.
inline uint16_t font_word(int cell, int row, int col) {
  return static_cast<uint16_t>(0x8000 | (cell & 0x7F) << 8 | row << 4 | col);
}

// Picture pixel of row r, column x (rows below 128).
inline uint16_t picture_word(int row, int col) { return static_cast<uint16_t>(0x8000 | (row & 0x7F) << 8 | (col & 0xFF)); }

inline std::vector<uint8_t> words_picture(int width, int height, const std::function<uint16_t(int, int)>& word) {
  std::vector<uint8_t> bytes;
  bytes.reserve(static_cast<size_t>(width) * height * 2);
  for (int r = 0; r < height; ++r)
    for (int c = 0; c < width; ++c) {
      uint16_t w = word(r, c);
      bytes.push_back(static_cast<uint8_t>(w >> 8));
      bytes.push_back(static_cast<uint8_t>(w));
    }
  return bytes;
}

// A picture of width x height coded by picture_word.
inline std::vector<uint8_t> coded_picture(int width, int height) { return words_picture(width, height, picture_word); }

inline std::vector<uint8_t> coded_font() {
  return words_picture(256, 256, [](int y, int x) { return font_word((y / 16) * 16 + x / 16, y % 16, x % 16); });
}

// The pixel word of strip s at text column x (0-255 left buffer, 256 on the
// right buffer's columns 0-255) and row y of the strip.
inline uint16_t strip_word(int s, int x, int y) {
  const uint8_t* b = x < 256 ? buff[s] : buff2[s];
  const uint8_t* p = b + y * kRowBytes + (x % 256) * 2;
  return static_cast<uint16_t>(p[0] << 8 | p[1]);
}

// Article texts.
inline std::string lines(int n) { return std::string(static_cast<size_t>(n), '\n'); }
inline std::string directive(char marker, const std::string& name, const std::string& height) {
  return std::string(1, marker) + name + marker + height + marker;
}
inline std::string full_pict(const std::string& name, const std::string& height) { return directive('\xB0', name, height); }
inline std::string left_pict(const std::string& name, const std::string& height) { return directive('\xB6', name, height); }
inline std::string right_pict(const std::string& name) { return "\xBE" + name + "\xBE"; }
inline const std::string kEnd = "\xA4";

// A PROGDIR (dir/prog) with a font, a display on it and the font loaded.
// Strips are released after each test.
class TextTest : public ::testing::Test {
 protected:
  explicit TextTest(std::vector<uint8_t> font = coded_font()) {
    write_file(prog("data/16bit-tex_font.raw"), font);
    display_ = std::make_unique<HeadlessDisplay>(dir_.file("prog"));
    if (!load_font()) throw std::runtime_error("font did not load");
  }
  ~TextTest() override {
    free_article_data();
    mem_free(image_font);
    image_font = nullptr;
    display_.reset();
  }

  std::string prog(const std::string& name) const { return dir_.file("prog/" + name); }
  // Typesets text as the article "PROGDIR:article.txt".
  int16_t typeset(const std::string& text) {
    free_article_data();
    write_text(prog("article.txt"), text);
    return render_text("PROGDIR:article.txt");
  }
  // Output printed while f runs.
  static std::string output_of(const std::function<void()>& f) {
    std::fflush(stdout);
    ::testing::internal::CaptureStdout();
    f();
    std::fflush(stdout);
    return ::testing::internal::GetCapturedStdout();
  }
  HeadlessDisplay& display() { return *display_; }

  TempDir dir_;
  std::unique_ptr<HeadlessDisplay> display_;
};

}  // namespace zorna::test

// Small fixtures for the article text tests: a PROGDIR with a test font,
// a headless display, pictures whose every pixel tells where it came from,
// and readers of the strip buffers.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "app/app.h"
#include "platform/base/fault.h"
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
inline uint16_t picture_word(int row, int col) {
  return static_cast<uint16_t>(0x8000 | (row & 0x7F) << 8 | (col & 0xFF));
}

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
inline std::string full_pict(const std::string& name, const std::string& height) {
  return directive('\xB0', name, height);
}
inline std::string left_pict(const std::string& name, const std::string& height) {
  return directive('\xB6', name, height);
}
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

// The picture of one backdrop texture: its number (1-6, texa to texa6) and
// a texel's u, v give the 16-bit opaque word.
using BackdropWord = std::function<uint16_t(int, int, int)>;

// An article view: a white font, the backdrop's six textures (black unless
// given), the bar from a striped bar picture, the scroll constants of the
// intro, and an article opened as the program opens one.
class ViewTest : public TextTest {
 protected:
  ViewTest() : TextTest(raw_picture(256, 256, 0xFFFF)) {
    write_file(prog("data/full_picts/bar.raw"), words_picture(16, 16, bar_word));
    if (!made_a_bar()) throw std::runtime_error("bar did not load");
    make_backdrop([](int, int, int) { return uint16_t{0}; });
  }
  ~ViewTest() override {
    free_article_data();
    release_backdrop();
    W3D_FreeTexObj(context, bar_tex);
    bar_tex = nullptr;
    mem_free(bar_buffer);
    bar_buffer = nullptr;
  }

  // Bar picture: red grows down the rows; the five columns that never show
  // are blue.
  static uint16_t bar_word(int row, int col) {
    return static_cast<uint16_t>(col < 11 ? (row + 8) << 11 | 0x3E0 : 0x1F);
  }

  void make_backdrop(const BackdropWord& word) {
    release_backdrop();
    TextureHandle* textures[6] = {&texa, &texa2, &texa3, &texa4, &texa5, &texa6};
    for (int n = 0; n < 6; ++n) {
      const int width = n % 3 == 2 ? 128 : 256;
      backdrop_[n] = words_picture(width, 256, [&](int v, int u) { return word(n + 1, u, v); });
      *textures[n] = W3D_AllocTexObj(context, nullptr, backdrop_[n].data(), W3D_R5G6B5, width, 256);
    }
  }
  void release_backdrop() {
    for (TextureHandle* t : {&texa, &texa2, &texa3, &texa4, &texa5, &texa6}) {
      if (*t) W3D_FreeTexObj(context, *t);
      *t = nullptr;
    }
  }

  // Opens an article of `strips` strips whose end byte stands on the first
  // line of its last but one strip, and fades it in.
  void open(int strips) {
    ASSERT_EQ(typeset("a" + lines(16 * (strips - 2)) + kEnd), 1);
    ASSERT_EQ(cnt_save, strips);
    W3D_SetScissor(context, &s);
    y = 50;
    y_of_bar = 0.0f;
    arrow_keys_y = 0.61f;
    page_keys_y = 56.0f;
    scroll_value = 6.5f;
    fadeup();
  }

  std::vector<uint8_t> backdrop_[6];
};

}  // namespace zorna::test

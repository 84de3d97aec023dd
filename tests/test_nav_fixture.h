// The running magazine in one process: the fixture data set, a headless
// display with every picture, the bar and the font uploaded, the intro
// article on view as the start-up leaves it, and input posted straight to
// the window's port for GetInput to take.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <stdexcept>

#include "app/app.h"
#include "input/input.h"
#include "pages/pages.h"
#include "platform/memory.h"
#include "platform/trace.h"
#include "render/render.h"
#include "support/fixture_data.h"
#include "support/headless_display.h"
#include "support/temp_dir.h"
#include "text/text.h"

namespace zorna::test {

// The navigation flags and the end flag, as one value to compare.
struct NavFlags {
  int16_t intro, options, scene, coding, article, scene_back, coding_back;
  int32_t esc;
  bool operator==(const NavFlags&) const = default;
};

inline NavFlags nav_flags() {
  return {flag_intro_inside,
          flag_options_inside,
          flag_scene_inside,
          flag_coding_inside,
          flag_article_inside,
          flag_scene_back_from_article,
          flag_coding_back_from_article,
          esc};
}

inline void PrintTo(const NavFlags& f, std::ostream* os) {
  *os << "{intro " << f.intro << ", options " << f.options << ", scene " << f.scene << ", coding " << f.coding
      << ", article " << f.article << ", scene back " << f.scene_back << ", coding back " << f.coding_back << ", esc "
      << f.esc << "}";
}

inline void set_nav_flags(const NavFlags& f) {
  flag_intro_inside = f.intro;
  flag_options_inside = f.options;
  flag_scene_inside = f.scene;
  flag_coding_inside = f.coding;
  flag_article_inside = f.article;
  flag_scene_back_from_article = f.scene_back;
  flag_coding_back_from_article = f.coding_back;
  esc = f.esc;
}

// One input message for the window.
struct Input {
  uint32_t cls;
  uint16_t code;
  int16_t x = 0, y = 0;
  uint16_t qualifier = 0;
};

inline Input press_key(uint16_t code, uint16_t qualifier = 0) { return {IDCMP_RAWKEY, code, 0, 0, qualifier}; }
inline Input release_key(uint16_t code) { return {IDCMP_RAWKEY, static_cast<uint16_t>(code | 0x80)}; }
inline Input lmb_down(int16_t x, int16_t y) { return {IDCMP_MOUSEBUTTONS, SELECTDOWN, x, y}; }
inline Input lmb_up(int16_t x, int16_t y) { return {IDCMP_MOUSEBUTTONS, SELECTUP, x, y}; }
inline Input rmb_down() { return {IDCMP_MOUSEBUTTONS, MENUDOWN}; }
inline Input mouse_to(int16_t x, int16_t y) { return {IDCMP_MOUSEMOVE, 0xFF, x, y}; }

// A pixel of a drawing made on a black back buffer: the fixture picture's
// texel (u, v) of `file`, or black when file is null.
struct Spot {
  int x, y;
  const char* file;
  int u = 0, v = 0;
};

// The pictures made into textures with a transparency bit (format 2).
inline bool has_alpha_bit(const std::string& file) {
  for (const char* f : {"options/", "full_picts/scene.raw", "full_picts/coding.raw", "full_picts/sprite_articles.raw",
                        "full_picts/all_buttons_pressed.raw"})
    if (file.rfind(f, 0) == 0) return true;
  return false;
}

// The 8-bit channels of a picture's texel word, by its format.
inline std::array<int, 3> texel_channels(const std::string& file, uint16_t w) {
  auto widen5 = [](int v) { return v << 3 | v >> 2; };
  if (has_alpha_bit(file)) return {widen5(w >> 10 & 31), widen5(w >> 5 & 31), widen5(w & 31)};
  return {widen5(w >> 11 & 31), (w >> 5 & 63) << 2 | (w >> 9 & 3), widen5(w & 31)};
}

// (Draws still waiting in the renderer are finished first, as before any
// look at the back buffer.)
inline void clear_back_buffer() {
  W3D_WaitIdle(context);
  std::fill(bm->pixels.begin(), bm->pixels.end(), 0u);
}

// A black back buffer to draw on, clipped to r.
inline void draw_on_black(const ClipRect& r) {
  clear_back_buffer();
  W3D_SetScissor(context, &r);
}

// Each spot of the back buffer against its texel drawn at colour x alpha
// over black (within `near` per channel); transparent texels leave black.
inline void expect_spots(const std::vector<Spot>& spots, float colour, float alpha, int near = 1) {
  W3D_WaitIdle(context);
  for (const Spot& s : spots) {
    const uint32_t got = bm->pixels[static_cast<size_t>(s.y) * bm->width + s.x];
    std::array<int, 3> want{0, 0, 0};
    if (s.file) {
      const uint16_t w = fixture_picture(s.file).word(s.u, s.v);
      if (!has_alpha_bit(s.file) || (w & 0x8000)) {
        std::array<int, 3> t = texel_channels(s.file, w);
        for (int k = 0; k < 3; ++k) want[k] = static_cast<int>(std::lround(t[k] * (colour * alpha)));
      }
    }
    for (int k = 0; k < 3; ++k) {
      const int g = static_cast<int>(got >> (16 - 8 * k) & 0xFF);
      EXPECT_NEAR(g, want[k], near) << "(" << s.x << ", " << s.y << ") channel " << k << " from "
                                    << (s.file ? s.file : "nothing") << " (" << s.u << ", " << s.v << ")";
    }
  }
}

class NavTest : public ::testing::Test {
 protected:
  NavTest() {
    write_fixture_data(dir_.path());
    display_ = std::make_unique<HeadlessDisplay>(dir_.path());
    ahi = ahi_music_only = ahi_fx_only = 0;
    load_pictures();
    reset_navigation();
    W3D_SetScissor(context, &s);
    if (!open_article(kIntroArticle))
      throw std::runtime_error("intro did not open");
    flag_article_inside = 1;
  }

  ~NavTest() override {
    if (article_held()) free_article_data();
    release_pictures();
    release_texture(bar_tex, bar_buffer);
    release_texture(but_press_tex, but_press_st);
    mem_free(image_font);
    image_font = nullptr;
    display_.reset();
  }

  static void load_pictures() {
    int16_t (*const reads[])() = {DecompresNavigation,  DecompresPictScene,      DecompresPictCoding,
                                  Decompres_Clips,      Decompres_Menu,          DecompresOptions,
                                  DecompresMouseCursor, DecompresSpriteArticles, DecompresPressedButtons};
    for (auto read : reads)
      if (!read()) throw std::runtime_error("a picture did not read");
    int16_t (*const uploads[])(RenderContext) = {Load_Navigation, MyLoad_Clips,   MyLoad_Menu,        MyLoadOptions,
                                                 LoadPictScene,   LoadPictCoding, LoadSpriteArticles, LoadMouseCursor};
    for (auto upload : uploads)
      if (!upload(context)) throw std::runtime_error("a picture did not upload");
    if (!made_a_bar() || !load_font() || !LoadPressedButtons(context))
      throw std::runtime_error("bar, font or buttons did not load");
  }

  // Every global of the navigation back at its start value.
  static void reset_navigation() {
    set_nav_flags({1, 0, 0, 0, 0, 0, 0, 0});
    scroll = 0;
    current_clip = 1;
    rand_a = 1;
    articles_count_scene = articles_count_coding = 0;
    current_opt_pict = 0;
    up_was_pressed = down_was_pressed = left_was_pressed = right_was_pressed = 0;
    scroll_by_mouse = 0;
    diff_y = 0;
  }

  static void post(const Input& in) {
    auto* m = new IntuiMessage();
    m->Class = in.cls;
    m->Code = in.code;
    m->Qualifier = in.qualifier;
    m->MouseX = in.x;
    m->MouseY = in.y;
    m->IDCMPWindow = window;
    PutMsg(window->UserPort, m);
  }

  // Posts the messages and runs one pass over them; the presentations it
  // made.
  long pass(const std::vector<Input>& inputs, int16_t expect = 1) {
    for (const Input& in : inputs) post(in);
    const long before = platform::present_count();
    EXPECT_EQ(GetInput(window), expect);
    return platform::present_count() - before;
  }

  // Leaves the article on view for its list and opens entry `entry` there as
  // the list does, with the flags of that state.
  void open_list_article(bool scene, int entry) {
    free_article_data();
    set_nav_flags({0, 0, scene, !scene, 0, 0, 0, 0});
    ASSERT_EQ(open_list_entry(entry), 1);
  }

  TempDir dir_;
  std::unique_ptr<HeadlessDisplay> display_;
};

}  // namespace zorna::test

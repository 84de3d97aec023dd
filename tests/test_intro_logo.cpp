// The logo and the navigation backdrop drawn at a fade level over what the
// back buffer holds, and the intro's skip check.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "app/app.h"
#include "pages/pages.h"
#include "platform/trace.h"
#include "render/render.h"
#include "support/fixture_data.h"
#include "support/headless_display.h"
#include "support/temp_dir.h"

namespace zorna::test {
namespace {

// The 8-bit channels of a 5:6:5 word, its bits repeated into the low bits.
void channels(uint16_t w, double out[3]) {
  out[0] = ((w >> 11) << 3) | (w >> 13);
  out[1] = (((w >> 5) & 63) << 2) | ((w >> 9) & 3);
  out[2] = ((w & 31) << 3) | ((w >> 2) & 7);
}

double channel(uint32_t pixel, int c) { return (pixel >> (16 - 8 * c)) & 0xFF; }

// The pictures' pixels on the screen: (x, y) of the screen is (x, y) of the
// 640 x 480 picture, across all six tiles.
struct Drawing {
  TempDir dir;
  HeadlessDisplay display{dir.path()};
  Drawing() {
    write_fixture_data(dir.path());
    EXPECT_TRUE(DecompresLogo() && DecompresNavigation());
    EXPECT_TRUE(Load_Logo(context) && Load_Navigation(context));
  }
  ~Drawing() {
    release_logo();
    release_pictures();
  }
};

TEST(IntroDrawing, EveryPixelIsThePictureBlendedAtTheLevel) {
  struct Case {
    bool logo;
    float level;
    double colour, alpha;  // vertex colour and alpha the level gives
  };
  const Case cases[] = {
      {true, 0.0f, 0.0, 0.99},  {true, 0.5f, 0.5, 0.99},  {true, 1.0f, 1.0, 0.99},
      {false, 0.0f, 0.99, 0.0}, {false, 0.3f, 0.99, 0.3}, {false, 0.99f, 0.99, 0.99},
  };
  constexpr uint32_t kUnder = 0x4080C0;
  Drawing d;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.logo ? "logo " : "backdrop ") + std::to_string(c.level));
    const FixturePicture& p = fixture_picture(c.logo ? "full_picts/16bit-logo.raw" : "full_picts/16bit-navig.raw");
    W3D_ClearDrawRegion(context, kUnder);
    if (c.logo)
      draw_pict_logo(context, c.level);
    else
      draw_pict_navigation(context, c.level);
    int wrong = 0;
    for (int y = 0; y < 480; ++y) {
      for (int x = 0; x < 640; ++x) {
        double t[3];
        channels(p.word(x, y), t);
        uint32_t got = d.display.back(x, y);
        for (int k = 0; k < 3; ++k) {
          double want = t[k] * c.colour * c.alpha + channel(kUnder, k) * (1 - c.alpha);
          if (std::abs(channel(got, k) - want) > 1 && ++wrong <= 3)
            ADD_FAILURE() << "(" << x << ", " << y << ") channel " << k << ": " << channel(got, k) << " not " << want;
        }
      }
    }
    EXPECT_EQ(wrong, 0);
  }
  EXPECT_EQ(platform::present_count(), 0);
}

TEST(IntroSkip, SkipKeysAndButtonsOnly) {
  struct Case {
    const char* input;
    bool skips;
  };
  // Space, return, escape and both buttons down (whose codes count as raw
  // keys too) skip; releases, moves and other keys do not.
  const Case cases[] = {
      {"press 0x40", true},    {"press 0x44", true},  {"press 0x45", true}, {"lmb down", true},
      {"rmb down", true},      {"press 0x68", true},  {"press 0x69", true}, {"release 0x40", false},
      {"release 0x45", false}, {"lmb up", false},     {"rmb up", false},    {"move 100 100", false},
      {"press 0x10", false},   {"press 0x43", false}, {"wheel up", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    TempDir dir;
    // Messages behind the one that counts are answered too.
    HeadlessDisplay display(dir.path(), std::string(c.input) + "\npress 0x10\nmove 5 5\n");
    esc_logo = 0;
    GetInputLogo(window);
    EXPECT_EQ(esc_logo, c.skips ? 1 : 0);
    EXPECT_EQ(GetMsg(window->UserPort), nullptr);
    size_t taken = 0;
    for (const std::string& line : platform::captured_trace()) taken += line.rfind("msg ", 0) == 0;
    EXPECT_EQ(taken, 3u);
  }
  esc_logo = 0;
}

}  // namespace
}  // namespace zorna::test

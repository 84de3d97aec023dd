// The options window as drawn: the background picture at its place with
// its row step, the gadgets' bevels, text and labels, the ghosting of a
// disabled gadget and the look of one held down. Expected pixels come from
// the file's bytes and the layout rules, not from the drawing code.
#include <gtest/gtest.h>

#include "app/app.h"
#include "platform/windows/gadget_toolkit.h"
#include "platform/windows/topaz8.h"
#include "support/options_window.h"

namespace zorna::test {
namespace {

constexpr uint32_t kGrey = 0xAAAAAA, kBlack = 0x000000, kWhite = 0xFFFFFF, kBlue = 0x6688BB;

struct Box {
  int l, t, w, h;
  bool has(int x, int y) const { return x >= l && x < l + w && y >= t && y < t + h; }
};

// The gadget table's places plus the window offsets (4 across, 2 + 8 + 1
// down).
const Box kSystem{124, 21, 145, 22}, kSound{124, 51, 145, 22}, kAhi{124, 81, 145, 22};
const Box kRun{124, 149, 62, 26}, kNoWay{204, 149, 62, 26};
const Box kGadgetBoxes[] = {kSystem, kSound, kAhi, kRun, kNoWay};

// A cycle's label row: the text line left of it.
Box label_band(const Box& cycle) { return {0, cycle.t + 7, cycle.l, 8}; }

bool on_a_gadget(int x, int y) {
  for (const Box& b : kGadgetBoxes)
    if (b.has(x, y)) return true;
  for (const Box& c : {kSystem, kSound, kAhi})
    if (label_band(c).has(x, y)) return true;
  return false;
}

class Background : public ::testing::TestWithParam<std::size_t> {};

// Short files (the mended case) leave the bytes they lack black.
TEST_P(Background, FillsTheWindowOutsideTheGadgets) {
  std::vector<uint8_t> file = pattern_background(GetParam());
  OptionsWindow w(file);
  int wrong = 0;
  for (int y = 0; y < 215; ++y)
    for (int x = 0; x < 293; ++x)
      if (!on_a_gadget(x, y) && w.pixel(x, y) != background_pixel(file, x, y) && ++wrong <= 5)
        ADD_FAILURE() << "(" << x << ", " << y << ") is " << std::hex << w.pixel(x, y) << ", not "
                      << background_pixel(file, x, y);
  EXPECT_EQ(wrong, 0);
}

INSTANTIATE_TEST_SUITE_P(FileSizes, Background,
                         ::testing::Values(kBackgroundBytes, kBackgroundBytes + 300, kBackgroundBytes - 1,
                                           100 * 877 + 5, 1000, 0));

// Raised: white top row and left two columns, black bottom row and right
// two columns, grey face.
TEST(OptionsDrawing, GadgetsAreBevelled) {
  OptionsWindow w;
  for (const Box& b : kGadgetBoxes) {
    SCOPED_TRACE(b.l * 1000 + b.t);
    int r = b.l + b.w - 1, bottom = b.t + b.h - 1;
    const struct {
      int x, y;
      uint32_t colour;
    } points[] = {
        {b.l, b.t, kWhite},           {r - 1, b.t, kWhite},     {r, b.t, kBlack},
        {b.l, bottom, kWhite},        {b.l + 1, bottom, kBlack}, {r, bottom, kBlack},
        {b.l + 1, b.t + 5, kWhite},   {r - 1, b.t + 5, kBlack}, {b.l + 2, b.t + 1, kGrey},
        {r - 2, bottom - 1, kGrey},
    };
    for (const auto& p : points) EXPECT_EQ(w.pixel(p.x, p.y), p.colour) << p.x << ", " << p.y;
  }
}

// The cells of a line of text at (x, y): ink black, the rest what is
// around it (face grey, or the picture for labels).
void expect_text(const OptionsWindow& w, const std::vector<uint8_t>& file, int x, int y, const std::string& s,
                 bool on_face) {
  SCOPED_TRACE(s);
  int wrong = 0;
  for (size_t n = 0; n < s.size(); ++n) {
    const uint8_t* cell = platform::topaz8_glyph(static_cast<unsigned char>(s[n]));
    for (int row = 0; row < 8; ++row)
      for (int col = 0; col < 8; ++col) {
        int px = x + static_cast<int>(n) * 8 + col, py = y + row;
        uint32_t paper = on_face ? kGrey : background_pixel(file, px, py);
        uint32_t want = (cell[row] & (0x80 >> col)) ? kBlack : paper;
        if (w.pixel(px, py) != want && ++wrong <= 3) ADD_FAILURE() << "(" << px << ", " << py << ")";
      }
  }
  EXPECT_EQ(wrong, 0);
}

// Entries centred right of the glyph and separator (22 pixels from the
// left, 2 from the right), button labels centred, cycle labels 8 pixels
// left of their gadget; lines of 8 rows centred in the height.
TEST(OptionsDrawing, TextStandsInItsPlace) {
  std::vector<uint8_t> file = pattern_background();
  OptionsWindow w(file);
  expect_text(w, file, 146, 28, "FULLSCREEN MODE", true);
  expect_text(w, file, 158, 58, "AHI:MUSIC+FX", true);
  expect_text(w, file, 166, 88, "48000/16/S", true);
  expect_text(w, file, 139, 158, "RUN!", true);
  expect_text(w, file, 207, 158, "NO WAY!", true);
  expect_text(w, file, 60, 28, "System:", false);
  expect_text(w, file, 68, 58, "Sound:", false);
  expect_text(w, file, 36, 88, "Ahi Setup:", false);
}

TEST(OptionsDrawing, FontCellsAreDrawnAsDesigned) {
  OptionsWindow w;
  const char* const f[] = {"#######.", "##......", "##......", "#####...",
                           "##......", "##......", "##......", "........"};
  for (int row = 0; row < 8; ++row)
    for (int col = 0; col < 8; ++col)
      EXPECT_EQ(w.pixel(146 + col, 28 + row), f[row][col] == '#' ? kBlack : kGrey) << col << ", " << row;
}

// Press at a gadget's middle and let go at (rx, ry).
void click(int x, int y, uint16_t qualifier = 0, int rx = -1, int ry = -1) {
  platform::gadget_press(Project0Wnd, x, y, qualifier);
  platform::gadget_release(Project0Wnd, rx < 0 ? x : rx, ry < 0 ? y : ry, qualifier);
  GetInputOptions(Project0Wnd);
}

bool ghost_dot(int x, int y) { return x % 4 == (y % 2 ? 0 : 2); }

// NOSOUND (Shift steps back from the first entry) lays black dots over
// the whole AHI setup box, every fourth pixel of a row, rows two apart;
// an AHI entry again takes them away.
TEST(OptionsDrawing, DisabledCycleIsGhosted) {
  OptionsWindow w;
  const Pixels before = w.pixels();
  click(200, 60, IEQUALIFIER_LSHIFT);
  ASSERT_TRUE(Project0Gadgets[2]->disabled);
  int wrong = 0;
  for (int y = 0; y < 215; ++y)
    for (int x = 0; x < 293; ++x) {
      if (kSound.has(x, y)) continue;
      uint32_t want = kAhi.has(x, y) && ghost_dot(x, y) ? kBlack : before[static_cast<size_t>(y) * 293 + x];
      if (w.pixel(x, y) != want && ++wrong <= 5) ADD_FAILURE() << "(" << x << ", " << y << ")";
    }
  EXPECT_EQ(wrong, 0);
  click(200, 60);
  EXPECT_FALSE(Project0Gadgets[2]->disabled);
  EXPECT_TRUE(w.pixels() == before);
}

// Held down: recessed bevel, blue face, text still black; let go outside,
// it looks as before.
TEST(OptionsDrawing, HeldButtonIsRecessedAndBlue) {
  OptionsWindow w;
  const Pixels before = w.pixels();
  ASSERT_EQ(platform::gadget_press(Project0Wnd, 150, 160, 0), platform::Press::kGadget);
  EXPECT_EQ(w.pixel(kRun.l, kRun.t), kBlack);
  EXPECT_EQ(w.pixel(kRun.l + kRun.w - 1, kRun.t + kRun.h - 1), kWhite);
  EXPECT_EQ(w.pixel(kRun.l + 2, kRun.t + 1), kBlue);
  EXPECT_EQ(w.pixel(139, 158), kBlack);  // the R's first column
  platform::gadget_release(Project0Wnd, 10, 10, 0);
  EXPECT_TRUE(w.pixels() == before);
}

}  // namespace
}  // namespace zorna::test

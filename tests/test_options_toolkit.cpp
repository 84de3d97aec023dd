// The gadget toolkit's left button in the options window: what a press
// takes, what a release posts, and what the window then makes of it.
#include <gtest/gtest.h>

#include "app/app.h"
#include "platform/windows/gadget_toolkit.h"
#include "support/options_window.h"

namespace zorna::test {
namespace {

using platform::Press;
using Posted = OptionsWindow::Posted;

constexpr uint16_t kShift = IEQUALIFIER_RSHIFT;

struct ClickCase {
  const char* name;
  int px, py;          // press
  int rx, ry;          // release
  uint16_t qualifier;  // of the release
  Press press;
  std::vector<Posted> posted;
  int system, sound;  // the cycles' entries afterwards
};

void PrintTo(const ClickCase& c, std::ostream* os) { *os << c.name; }

const Posted kSystemUp1{IDCMP_GADGETUP, 0, 1};

const ClickCase kClicks[] = {
    {"CycleSteps", 200, 30, 200, 30, 0, Press::kGadget, {kSystemUp1}, 1, 0},
    {"ShiftStepsBackAndWraps", 200, 60, 200, 60, kShift, Press::kGadget, {{IDCMP_GADGETUP, 1, 3}}, 0, 3},
    {"ReleaseElsewhereInsideCounts", 126, 22, 268, 42, 0, Press::kGadget, {kSystemUp1}, 1, 0},
    {"ReleaseOutsideDoesNothing", 200, 30, 200, 45, 0, Press::kGadget, {}, 0, 0},
    {"ButtonPostsItsGadgetUp", 150, 160, 150, 160, 0, Press::kGadget, {{IDCMP_GADGETUP, 2, 0}}, 0, 0},
    {"OtherButton", 230, 170, 230, 170, kShift, Press::kGadget, {{IDCMP_GADGETUP, 3, 0}}, 0, 0},
    {"BackgroundDrags", 20, 200, 20, 200, 0, Press::kDrag, {}, 0, 0},
    {"LabelIsNotTheGadget", 70, 30, 70, 30, 0, Press::kDrag, {}, 0, 0},
    {"JustLeftOfTheGadget", 123, 30, 200, 30, 0, Press::kDrag, {}, 0, 0},
};

class Click : public ::testing::TestWithParam<ClickCase> {};

TEST_P(Click, PostsWhatTheToolkitDoes) {
  const ClickCase& c = GetParam();
  OptionsWindow w;
  EXPECT_EQ(platform::gadget_press(Project0Wnd, c.px, c.py, 0), c.press);
  platform::gadget_release(Project0Wnd, c.rx, c.ry, c.qualifier);
  EXPECT_EQ(w.take_messages(), c.posted);
  EXPECT_EQ(cycle_active(Project0Gadgets[0]), c.system);
  EXPECT_EQ(cycle_active(Project0Gadgets[1]), c.sound);
  for (Gadget* g : Project0Gadgets) EXPECT_EQ(g->Flags & GFLG_SELECTED, 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, Click, ::testing::ValuesIn(kClicks),
                         [](const auto& info) { return std::string(info.param.name); });

void click(int x, int y) {
  platform::gadget_press(Project0Wnd, x, y, 0);
  platform::gadget_release(Project0Wnd, x, y, 0);
  GetInputOptions(Project0Wnd);
}

// A cycle goes round its entries; the window notes each in sel, and the
// settings stay unset until the magazine is started.
TEST(OptionsToolkit, CyclesGoRoundAndOnlySelChanges) {
  OptionsWindow w;
  const int expected[] = {1, 2, 3, 0, 1};
  for (int entry : expected) {
    click(200, 60);
    EXPECT_EQ(cycle_active(Project0Gadgets[1]), entry);
    EXPECT_EQ(sel, entry);
  }
  click(200, 90);
  EXPECT_EQ(cycle_active(Project0Gadgets[2]), 1);
  EXPECT_EQ(esc_options, 0);
  for (int32_t v :
       {int32_t(window_mode), int32_t(fullscreen_mode), int32_t(ahi), int32_t(ahi_music_only), int32_t(ahi_fx_only),
        freq, size_of_block, num_of_blocks, offset_byte, num_channels, bit_depth, ahi_type})
    EXPECT_EQ(v, 0);
}

// While the Sound cycle shows NOSOUND the AHI setup cycle takes no press
// (it does not drag the window either); an AHI entry again makes it work.
TEST(OptionsToolkit, DisabledCycleTakesNoPress) {
  OptionsWindow w;
  for (int n = 0; n < 3; ++n) click(200, 60);
  ASSERT_EQ(cycle_active(Project0Gadgets[1]), 3);
  EXPECT_EQ(platform::gadget_press(Project0Wnd, 200, 90, 0), Press::kNone);
  platform::gadget_release(Project0Wnd, 200, 90, 0);
  EXPECT_TRUE(w.take_messages().empty());
  EXPECT_EQ(cycle_active(Project0Gadgets[2]), 0);
  click(200, 60);
  EXPECT_EQ(platform::gadget_press(Project0Wnd, 200, 90, 0), Press::kGadget);
  platform::gadget_release(Project0Wnd, 200, 90, 0);
  EXPECT_EQ(cycle_active(Project0Gadgets[2]), 1);
}

// The window: centred as 1024 x 768 gives, borderless and active, the
// five gadgets in table order and the drag area behind them.
TEST(OptionsToolkit, WindowAndGadgetList) {
  OptionsWindow w;
  EXPECT_EQ(Project0Wnd->LeftEdge, 362);
  EXPECT_EQ(Project0Wnd->TopEdge, 234);
  EXPECT_EQ(Project0Wnd->Width, 293);
  EXPECT_EQ(Project0Wnd->Height, 215);
  EXPECT_EQ(Project0Wnd->Flags, 0x2800u);
  EXPECT_EQ(Project0Wnd->IDCMPFlags, 0x200478u);
  EXPECT_EQ(Project0Wnd->title, "The Zorna #1 options window");
  std::vector<uint16_t> ids;
  Gadget* last = nullptr;
  for (Gadget* g = Project0Wnd->FirstGadget; g; g = g->NextGadget) {
    if (!g->context) ids.push_back(g->GadgetID);
    last = g;
  }
  EXPECT_EQ(ids, (std::vector<uint16_t>{0, 1, 4, 2, 3, 0}));
  ASSERT_EQ(last, dragbar);
  EXPECT_EQ(dragbar->Width, 293);
  EXPECT_EQ(dragbar->Height, 215);
  EXPECT_EQ(dragbar->GadgetType, GTYP_WDRAGGING);
}

}  // namespace
}  // namespace zorna::test

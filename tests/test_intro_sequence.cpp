// The intro's animations: the frames they leave, computed independently
// from the picture files with the blending formula, and the presentations
// and waits of whole runs, uninterrupted and skipped at several points.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <map>
#include <sstream>

#include "app/app.h"
#include "pages/pages.h"
#include "platform/trace.h"
#include "render/render.h"
#include "support/fixture_data.h"
#include "support/headless_display.h"
#include "support/run.h"
#include "support/temp_dir.h"

namespace zorna::test {
namespace {

// What one channel value of the picture (0..255) has become in the back
// buffer, modelled without rounding.
using ChannelModel = std::array<double, 256>;

// Draws at `level` onto every model value: colour way (logo) or opacity way
// (backdrop).
void draw_logo(ChannelModel& m, double level) {
  for (int t = 0; t < 256; ++t) m[t] = t * level * 0.99 + m[t] * 0.01;
}
void draw_backdrop(ChannelModel& m, double alpha) {
  for (int t = 0; t < 256; ++t) m[t] = t * 0.99 * alpha + m[t] * (1 - alpha);
}

std::array<int, 3> channels(uint16_t w) {
  return {((w >> 11) << 3) | (w >> 13), (((w >> 5) & 63) << 2) | ((w >> 9) & 3), ((w & 31) << 3) | ((w >> 2) & 7)};
}

// Every pixel of a frame against the model of its picture, within 1 per
// channel.
void expect_frame(const HeadlessDisplay& d, bool shown, const char* file, const ChannelModel& m) {
  const FixturePicture& p = fixture_picture(file);
  int wrong = 0;
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) {
      uint32_t got = shown ? d.shown(x, y) : d.back(x, y);
      std::array<int, 3> t = channels(p.word(x, y));
      for (int k = 0; k < 3; ++k) {
        double g = (got >> (16 - 8 * k)) & 0xFF;
        if (std::abs(g - m[t[k]]) > 1 && ++wrong <= 3)
          ADD_FAILURE() << file << " (" << x << ", " << y << ") channel " << k << ": " << g << " not " << m[t[k]];
      }
    }
  }
  EXPECT_EQ(wrong, 0) << file << (shown ? " on view" : " in the back buffer");
}

long delays_traced() {
  long n = 0;
  for (const std::string& l : platform::captured_trace()) n += l.rfind("delay n=1 ", 0) == 0;
  return n;
}

TEST(IntroFrames, LogoInHoldOutThenBackdrop) {
  constexpr const char* kLogo = "full_picts/16bit-logo.raw";
  constexpr const char* kNavig = "full_picts/16bit-navig.raw";
  TempDir dir;
  write_fixture_data(dir.path());
  HeadlessDisplay d(dir.path());
  ASSERT_TRUE(DecompresLogo() && DecompresNavigation());
  ASSERT_TRUE(Load_Logo(context) && Load_Navigation(context));
  esc_logo = 0;

  // Fade-in: 49 levels 0.00 ... 0.96, each drawn twice over the black of
  // the initial clear.
  ChannelModel logo{};
  ChannelModel logo_on_view{};
  ASSERT_TRUE(logo_fade_in());
  for (int k = 0; k < 49; ++k) {
    draw_logo(logo, 0.02 * k);
    logo_on_view = logo;
    draw_logo(logo, 0.02 * k);
  }
  EXPECT_EQ(platform::present_count(), 98);
  expect_frame(d, false, kLogo, logo);
  expect_frame(d, true, kLogo, logo_on_view);

  // The hold waits 150 ticks and draws nothing.
  logo_hold();
  EXPECT_EQ(platform::present_count(), 98);
  EXPECT_EQ(delays_traced(), 150);
  expect_frame(d, false, kLogo, logo);

  // Fade-out: 50 levels from 0.98 down to just above 0: black again.
  logo_fade_out();
  for (int k = 49; k >= 0; --k) {
    draw_logo(logo, 0.02 * k);
    draw_logo(logo, 0.02 * k);
  }
  EXPECT_EQ(platform::present_count(), 198);
  expect_frame(d, false, kLogo, logo);
  release_logo();

  // Backdrop: 25 levels 0.01 ... 0.49 each drawn twice, then 0.99 twice,
  // each drawing presented.
  ChannelModel backdrop{};
  navigation_fade_in();
  for (int k = 0; k < 25; ++k) {
    draw_backdrop(backdrop, 0.01 + 0.02 * k);
    draw_backdrop(backdrop, 0.01 + 0.02 * k);
  }
  draw_backdrop(backdrop, 0.99);
  draw_backdrop(backdrop, 0.99);
  EXPECT_EQ(platform::present_count(), 250);
  expect_frame(d, false, kNavig, backdrop);
  expect_frame(d, true, kNavig, backdrop);
  release_pictures();
}

// Whole runs. The trace from the first presentation of the intro on, as
// runs of P (a SwitchDisplay presentation), D (a one-tick wait) and K (the
// skip input taken), ending where the intro's presentations end.
std::string intro_shape(const RunResult& r, const std::string& key_msg) {
  std::vector<char> tokens;
  size_t last_p = 0;
  bool started = false;
  for (const std::string& l : r.trace) {
    if (l.rfind("present ", 0) == 0) {
      if (l.find(" fn=SwitchDisplay ") == std::string::npos) break;
      started = true;
      tokens.push_back('P');
      last_p = tokens.size();
    } else if (started && l.rfind("delay n=1 ", 0) == 0) {
      tokens.push_back('D');
    } else if (started && !key_msg.empty() && l.rfind(key_msg, 0) == 0) {
      tokens.push_back('K');
    }
  }
  tokens.resize(last_p);
  std::ostringstream shape;
  for (size_t n = 0; n < tokens.size();) {
    size_t m = n;
    while (m < tokens.size() && tokens[m] == tokens[n]) ++m;
    if (n) shape << ' ';
    shape << tokens[n];
    if (tokens[n] != 'K') shape << m - n;
    n = m;
  }
  return shape.str();
}

long tick_of(const std::string& line) { return std::atol(line.c_str() + line.rfind("tick=") + 5); }

struct IntroRun {
  TempDir data, dir;
  RunResult result;
  IntroRun(const std::string& input, long at) {
    write_fixture_data(data.path());
    RunOptions o;
    o.progdir = data.path();
    std::string script = std::string(kStart);
    if (!input.empty()) script += "wait " + std::to_string(at) + "\n" + input + "\n";
    script += "wait 700\nclose\nwait 100\n";
    result = run_zorna(dir, script, o);
  }
};

// The ticks of the uninterrupted intro's presentations, by number.
const std::map<long, long>& present_ticks() {
  static const std::map<long, long> ticks = [] {
    IntroRun run("", 0);
    std::map<long, long> t;
    for (const std::string& l : run.result.trace_of("present")) t[std::atol(l.c_str() + 10)] = tick_of(l);
    return t;
  }();
  return ticks;
}

struct IntroCase {
  std::string name;
  std::string input;  // script command, empty for none
  std::string msg;    // start of its trace line
  long present;       // delivered at the tick of this presentation ...
  long later;         // ... plus this many ticks
  std::string shape;
};

void PrintTo(const IntroCase& c, std::ostream* os) { *os << c.name; }

const std::string kSpace = "msg class=0x400 code=0x40 ";

const IntroCase kIntroCases[] = {
    {"Uninterrupted", "", "", 0, 0, "P98 D150 P152"},
    // Read after level k (its second presentation is 2k + 2): the fade-out
    // starts from that level.
    {"LeftButtonAfterLevel0", "lmb down", "msg class=0x8 code=0x68 ", 2, 0, "P2 K P52"},
    {"ReturnAfterLevel10", "press 0x44", "msg class=0x400 code=0x44 ", 22, 0, "P22 K P72"},
    {"SpaceAfterLevel20", "press 0x40", kSpace, 42, 0, "P42 K P94"},
    {"RightButtonAfterLevel48", "rmb down", "msg class=0x8 code=0x69 ", 98, 0, "P98 K P150"},
    // During the hold: it ends after the wait that let the input in.
    {"EscapeInTheFirstHoldTick", "press 0x45", "msg class=0x400 code=0x45 ", 98, 1, "P98 D1 K P152"},
    {"SpaceInTheHold", "press 0x40", kSpace, 98, 75, "P98 D75 K P152"},
    // During the fade-out nothing is read: the intro runs to its end.
    {"SpaceInTheFadeOut", "press 0x40", kSpace, 120, 0, "P98 D150 P152"},
};

class IntroPresents : public ::testing::TestWithParam<IntroCase> {};

TEST_P(IntroPresents, FollowTheFades) {
  const IntroCase& c = GetParam();
  long at = c.input.empty() ? 0 : present_ticks().at(c.present) + c.later;
  IntroRun run(c.input, at);
  const RunResult& r = run.result;
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(intro_shape(r, c.msg), c.shape);
  if (c.name == "SpaceInTheFadeOut") {
    // Taken only once the intro is over.
    long last_intro_present = 0;
    for (const std::string& l : r.trace_of("present")) {
      if (l.find(" fn=SwitchDisplay ") == std::string::npos) break;
      last_intro_present = tick_of(l);
    }
    long taken = -1;
    for (const std::string& l : r.trace)
      if (l.rfind(kSpace, 0) == 0) taken = tick_of(l);
    EXPECT_GE(taken, last_intro_present);
  }
}

INSTANTIATE_TEST_SUITE_P(Runs, IntroPresents, ::testing::ValuesIn(kIntroCases),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace zorna::test

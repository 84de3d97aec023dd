// The options phase as the user meets it: the keys, buttons and clicks
// that start or quit with their lines, the driver names that pass, the run
// settings each choice gives, and the window in the runner's shots.
#include <gtest/gtest.h>

#include "app/app.h"
#include "platform/capture/screenshot.h"
#include "platform/runtime.h"
#include "support/fixture_data.h"
#include "support/options_window.h"
#include "support/run.h"

namespace zorna::test {
namespace {

const std::string kW3d = "warp3d.library init ..ok";
const std::vector<std::string> kDefaults = {kW3d, "load engine", "system: full screen mode", "sound: ahi(music+fx)"};

struct InputCase {
  const char* name;
  std::string script;
  std::vector<std::string> lines;  // standard output from its start
  bool starts;                     // the magazine's start-up follows
  int status = 0;
};

void PrintTo(const InputCase& c, std::ostream* os) { *os << c.name; }

// Gadget places: System (124, 21), Sound (124, 51), RUN! (124, 149), NO
// WAY! (204, 149); the background at (20, 200).
const InputCase kInputs[] = {
    {"ReturnAtOnce", "char 13\n", kDefaults, true},
    {"RunButton", "gadget 2\n", kDefaults, true},
    {"RunClicked", "click 150 160\n", kDefaults, true},
    {"Esc", "char 27\n", {kW3d}, false},
    {"SmallQ", "char 113\n", {kW3d}, false},
    {"CapitalQ", "char 81\n", {kW3d}, false},
    {"NoWayButton", "gadget 3\n", {kW3d, "no way? ok, quit"}, false},
    {"NoWayClicked", "click 230 160\n", {kW3d, "no way? ok, quit"}, false},
    {"CloseRequest", "close\n", {kW3d}, false},
    {"QuitAfterChoosing", "cycle 0 1\ncycle 1 3\nwait 2\nchar 27\n", {kW3d}, false},
    // Nothing else starts or quits: the window keeps polling until the
    // script runs out.
    {"OtherKeysAndClicks", "char 32\nchar 10\nchar 120\nclick 20 200\nclick 70 30\nwait 5\n", {kW3d}, false, 3},
    {"WindowMusicOnly",
     "cycle 0 1\ncycle 1 1\nchar 13\n",
     {kW3d, "load engine", "system: windowed mode", "sound: ahi(music only)"},
     true},
    {"FxOnlyByButton",
     "cycle 1 2\ngadget 2\n",
     {kW3d, "load engine", "system: full screen mode", "sound: ahi(fx only)"},
     true},
    {"NoSound", "cycle 1 3\nchar 13\n", {kW3d, "load engine", "system: full screen mode", "sound: nosound"}, true},
    {"ClicksStepTheCycles",
     "click 200 30\nclick 200 60\nclick 200 60\nclick 200 60\nqualifier 1\nclick 200 60\nqualifier 0\nchar 13\n",
     {kW3d, "load engine", "system: windowed mode", "sound: ahi(fx only)"},
     true},
};

class OptionsInput : public ::testing::TestWithParam<InputCase> {};

// A started run is cut short by a display that does not open, right after
// the pictures are read; the script's last wait keeps it from ending while
// the window still polls.
TEST_P(OptionsInput, StartsOrQuitsWithItsLines) {
  const InputCase& c = GetParam();
  TempDir data, dir;
  write_fixture_data(data.path());
  RunOptions o;
  o.progdir = data.path();
  o.faults = "window";
  RunResult r = run_zorna(dir, c.script + (c.starts ? "wait 1000\n" : ""), o);
  EXPECT_EQ(r.status, c.status) << r.err;
  EXPECT_EQ(r.traced_exit(), c.status);
  std::vector<std::string> lines = r.out_lines();
  if (c.starts) {
    ASSERT_GT(lines.size(), c.lines.size()) << r.out;
    lines.resize(c.lines.size());
    EXPECT_EQ(r.out_lines().back(), "Closing down...");
  }
  EXPECT_EQ(lines, c.lines) << r.out;
}

INSTANTIATE_TEST_SUITE_P(Cases, OptionsInput, ::testing::ValuesIn(kInputs),
                         [](const auto& info) { return std::string(info.param.name); });

// A script cannot work a greyed-out gadget any more than a user can.
TEST(OptionsInput, DisabledGadgetIsAScriptError) {
  BackgroundDir progdir(pattern_background());
  for (const char* command : {"cycle 4 1", "gadget 4"}) {
    TempDir dir;
    RunOptions o;
    o.progdir = progdir.dir.path();
    RunResult r = run_zorna(dir, std::string("cycle 1 3\nwait 1\n") + command + "\n", o);
    EXPECT_EQ(r.status, 2) << command;
    EXPECT_EQ(r.err, dir.file("script.txt") + ":3: gadget 4 is disabled\n") << command;
  }
}

// Only a first driver named exactly "QuarkTex" or "OpenGL Wrapper" is
// refused (the refusals are start-up failure rows).
TEST(OptionsDrivers, OtherFirstDriversPass) {
  BackgroundDir progdir(pattern_background());
  for (const char* list :
       {"QuarkTex 0.53", "quarktex", "QuarkTexX", "OpenGL", "Other;QuarkTex", "Other;OpenGL Wrapper"}) {
    TempDir dir;
    RunOptions o;
    o.progdir = progdir.dir.path();
    o.faults = std::string("w3d-drivers:") + list;
    RunResult r = run_zorna(dir, "gadget 3\n", o);
    EXPECT_EQ(r.status, 0) << list;
    EXPECT_EQ(r.out_lines(), (std::vector<std::string>{kW3d, "no way? ok, quit"})) << list;
  }
}

struct SettingsCase {
  const char* name;
  std::string script;
  int16_t window_mode, fullscreen_mode, ahi, ahi_music_only, ahi_fx_only;
  int32_t format[7];  // freq, size_of_block, num_of_blocks, offset_byte, num_channels, bit_depth, ahi_type
};

void PrintTo(const SettingsCase& c, std::ostream* os) { *os << c.name; }

constexpr int32_t k48000[7] = {48000, 2048, 4, 2, 2, 16, 3};
constexpr int32_t k22050[7] = {22050, 1024, 2, 1, 1, 16, 1};
constexpr int32_t k11025[7] = {11025, 512, 1, 0, 1, 8, 0};

#define FORMAT(f) \
  { f[0], f[1], f[2], f[3], f[4], f[5], f[6] }

const SettingsCase kSettings[] = {
    {"Defaults", "char 13\n", 0, 1, 1, 0, 0, FORMAT(k48000)},
    {"WindowMusicOnly22050", "cycle 0 1\ncycle 1 1\ncycle 4 1\nchar 13\n", 1, 0, 0, 1, 0, FORMAT(k22050)},
    {"FxOnly11025", "cycle 1 2\ncycle 4 2\ngadget 2\n", 0, 1, 0, 0, 1, FORMAT(k11025)},
    // The format is read from the AHI setup cycle while it is disabled.
    {"NoSoundKeepsTheFormat", "cycle 4 2\ncycle 1 3\nwait 1\nchar 13\n", 0, 1, 0, 0, 0, FORMAT(k11025)},
    {"AhiAgainAfterNoSound", "cycle 1 3\nwait 1\ncycle 1 0\nwait 1\ncycle 4 1\nchar 13\n", 0, 1, 1, 0, 0,
     FORMAT(k22050)},
};

void clear_settings() {
  window_mode = fullscreen_mode = ahi = ahi_music_only = ahi_fx_only = 0;
  freq = size_of_block = num_of_blocks = offset_byte = num_channels = bit_depth = ahi_type = 0;
  sel = esc_options = 0;
}

class RunSettings : public ::testing::TestWithParam<SettingsCase> {};

TEST_P(RunSettings, FollowTheCycles) {
  const SettingsCase& c = GetParam();
  BackgroundDir progdir(pattern_background());
  platform::RunOptions options;
  options.progdir = progdir.dir.path();
  // The last wait outlasts the poll after the start: a headless run whose
  // script has ended while the window polls ends the process.
  platform::start_headless_for_tests(options, c.script + "wait 5\n");
  check_options();
  EXPECT_EQ(window_mode, c.window_mode);
  EXPECT_EQ(fullscreen_mode, c.fullscreen_mode);
  EXPECT_EQ(ahi, c.ahi);
  EXPECT_EQ(ahi_music_only, c.ahi_music_only);
  EXPECT_EQ(ahi_fx_only, c.ahi_fx_only);
  const int32_t format[7] = {freq, size_of_block, num_of_blocks, offset_byte, num_channels, bit_depth, ahi_type};
  EXPECT_EQ(std::vector<int32_t>(format, format + 7), std::vector<int32_t>(c.format, c.format + 7));
  // Everything the window held is given back; the 3D library stays open.
  EXPECT_EQ(Project0Wnd, nullptr);
  EXPECT_EQ(Project0GList, nullptr);
  EXPECT_EQ(dragbar, nullptr);
  EXPECT_EQ(Scr, nullptr);
  EXPECT_EQ(VisualInfo, nullptr);
  ASSERT_NE(Warp3DBase, nullptr);
  CloseLibrary(Warp3DBase);
  Warp3DBase = nullptr;
  clear_settings();
  platform::stop_headless_for_tests();
}

INSTANTIATE_TEST_SUITE_P(Cases, RunSettings, ::testing::ValuesIn(kSettings),
                         [](const auto& info) { return std::string(info.param.name); });

// A shot during the options phase is the window itself; NOSOUND ghosts
// the AHI setup cycle at the next poll and an AHI entry takes it back.
TEST(OptionsShots, ShowTheWindowAndItsGhosting) {
  std::vector<uint8_t> background = pattern_background();
  BackgroundDir progdir(background);
  TempDir dir;
  RunOptions o;
  o.progdir = progdir.dir.path();
  RunResult r =
      run_zorna(dir, "shot start\ncycle 1 3\nwait 1\nshot nosound\ncycle 1 0\nwait 1\nshot again\nchar 27\n", o);
  ASSERT_EQ(r.status, 0) << r.err;
  std::vector<uint8_t> start = read_file(r.shots + "/start.png");
  ASSERT_GT(start.size(), 24u);
  const uint8_t size[8] = {0, 0, 0x01, 0x25, 0, 0, 0, 0xD7};  // 293 x 215 in the header
  EXPECT_TRUE(std::equal(size, size + 8, start.begin() + 16));
  EXPECT_EQ(read_file(r.shots + "/again.png"), start);

  OptionsWindow w(background);
  TempDir here;
  std::string why;
  ASSERT_TRUE(platform::write_png(here.file("start.png"), Project0Wnd, &why));
  EXPECT_EQ(read_file(here.file("start.png")), start);
  set_gadget_disabled(Project0Gadgets[2], Project0Wnd, true);
  ASSERT_TRUE(platform::write_png(here.file("nosound.png"), Project0Wnd, &why));
  std::vector<uint8_t> nosound = read_file(r.shots + "/nosound.png");
  EXPECT_NE(nosound, start);
  // The shot also shows NOSOUND in the Sound cycle.
  Project0Gadgets[1]->active = 3;
  GT_RefreshWindow(Project0Wnd);
  ASSERT_TRUE(platform::write_png(here.file("nosound.png"), Project0Wnd, &why));
  EXPECT_EQ(read_file(here.file("nosound.png")), nosound);
}

}  // namespace
}  // namespace zorna::test

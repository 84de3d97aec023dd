// What the options window's choices change in the start-up: the module
// renderer and the click sounds for each sound setting, and where the
// window opens in each display mode.
#include <gtest/gtest.h>

#include "app/app.h"
#include "platform/runtime.h"
#include "render/render.h"
#include "support/fixture_data.h"
#include "support/run.h"
#include "support/temp_dir.h"

namespace zorna::test {
namespace {

struct SoundCase {
  const char* name;
  const char* settings;  // options window input before Return
  bool music, fx;
  std::vector<std::string> leave_out;  // files that must not be needed
};

void PrintTo(const SoundCase& c, std::ostream* os) { *os << c.name; }

const std::vector<std::string> kSounds = {"sounds/click.raw", "sounds/flip_page.raw"};
const std::vector<std::string> kMusic = {"music/01-glasswork_by_tormund.mod"};

const SoundCase kSoundCases[] = {
    {"MusicAndFx", "", true, true, {}},
    {"MusicOnly", "cycle 1 1\n", true, false, kSounds},
    {"FxOnly", "cycle 1 2\n", false, true, kMusic},
    {"NoSound", "cycle 1 3\n", false, false, {kSounds[0], kSounds[1], kMusic[0]}},
};

struct SoundRun {
  TempDir full, data, dir;
  RunResult result;
  explicit SoundRun(const SoundCase& c) {
    write_fixture_data(full.path());
    link_fixture_copy(full.path(), data.path(), c.leave_out);
    RunOptions o;
    o.progdir = data.path();
    // The intro is skipped at once; the run quits when the article is on.
    result = run_zorna(dir, std::string(c.settings) + kStart + "wait 14\npress 0x40\nwait 300\nclose\nwait 100\n", o);
  }
};

// The start-up's lines from the renderer library to the textures.
std::vector<std::string> startup_lines(const RunResult& r) {
  std::vector<std::string> lines;
  bool on = false;
  for (const std::string& l : r.out_lines()) {
    on = on || l.rfind("open ptplay", 0) == 0 || l.rfind("load graphics data", 0) == 0;
    if (on) lines.push_back(l);
    if (l == "all textures upload to the video memory!") break;
  }
  return lines;
}

std::vector<std::string> frame_crcs(const RunResult& r) {
  std::vector<std::string> crcs;
  for (const std::string& l : r.trace_of("present")) crcs.push_back(l.substr(l.find(" fn=")));
  for (std::string& c : crcs) c.erase(c.find(" tick="), c.find(" crc=") - c.find(" tick="));
  return crcs;
}

class SoundSetting : public ::testing::TestWithParam<SoundCase> {};

TEST_P(SoundSetting, OpensAndLoadsOnlyWhatItPlays) {
  const SoundCase& c = GetParam();
  SoundRun run(c);
  const RunResult& r = run.result;
  ASSERT_EQ(r.status, 0) << r.err;
  std::vector<std::string> expected;
  if (c.music) expected.push_back("open ptplay.library (ahi) ...ok!");
  expected.push_back("load graphics data......ok!");
  if (c.fx) expected.push_back("load sounds over ahi...ok!");
  expected.push_back("create Warp3D context success!");
  expected.push_back("all textures upload to the video memory!");
  EXPECT_EQ(startup_lines(r), expected) << r.out;
  EXPECT_EQ(r.out_lines().back(), "Closing down...");
  if (!c.music) {
    EXPECT_EQ(r.out.find("ptplay"), std::string::npos);
    EXPECT_TRUE(r.trace_of("music").empty());
  }
  // The pictures do not depend on the sound.
  static const std::vector<std::string> with_everything = frame_crcs(SoundRun(kSoundCases[0]).result);
  EXPECT_EQ(frame_crcs(r), with_everything);
}

INSTANTIATE_TEST_SUITE_P(Settings, SoundSetting, ::testing::ValuesIn(kSoundCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The window covers the own screen in full-screen mode and is centred and
// draggable on the desktop (1024 x 768 headless) in window mode.
TEST(StartupDisplay, WindowPlaceForEachMode) {
  struct Case {
    int16_t window_mode, fullscreen_mode;
    int32_t left, top;
    bool drag, own_screen;
  };
  const Case cases[] = {{1, 0, 192, 144, true, false}, {0, 1, 0, 0, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.window_mode ? "window mode" : "full-screen mode");
    platform::RunOptions options;
    platform::start_headless_for_tests(options, "");
    window_mode = c.window_mode;
    fullscreen_mode = c.fullscreen_mode;
    ASSERT_TRUE(open_display());
    EXPECT_EQ(window->LeftEdge, c.left);
    EXPECT_EQ(window->TopEdge, c.top);
    EXPECT_EQ(window->Width, 640);
    EXPECT_EQ(window->Height, 480);
    EXPECT_EQ(window->title, "The Zorna #1");
    EXPECT_EQ(window->drag_bar, c.drag);
    EXPECT_EQ(window->Flags, 0x10A00u);
    EXPECT_EQ(window->IDCMPFlags, 0x400418u);
    EXPECT_EQ(screen->own, c.own_screen);
    EXPECT_EQ(dragbar_value, c.drag ? 1 : 0);
    ASSERT_NE(bm, nullptr);
    EXPECT_EQ(bm->width, 640);
    EXPECT_EQ(bm->height, 480);
    close_display();
    EXPECT_EQ(screen, nullptr);
    window_mode = fullscreen_mode = 0;
    platform::stop_headless_for_tests();
  }
}

}  // namespace
}  // namespace zorna::test

// The real program on a virtual X server, driven by real X input: its
// windows open where the program puts them, at their scale or full screen,
// show exactly what the headless runner shows for the same state, move
// when dragged, and the keys, buttons, wheel and pointer arrive as the
// program's input messages.
#include <gtest/gtest.h>

#include <csignal>

#include "support/desktop_run.h"

namespace zorna::test {
namespace {

// Window mode at scale 1 on a 1024 × 768 desktop; the keys and the wheel.
TEST(Desktop, WindowShowsWhatTheHeadlessRunShows) {
  START_XVFB(x, 1024, 768);
  Progdir p;
  // The System cycle's entry 1 is window mode.
  Reference ref(p, "cycle 0 1\nshot options\nchar 13\nwait 1000\nshot magazine\n");
  ASSERT_EQ(ref.run.status, 3) << ref.run.err;
  DesktopRun run(x, p, "cycle 0 1\n", {"--scale", "1"});

  std::string options = x.wait_window(kOptionsTitle, kWindowSeconds);
  ASSERT_FALSE(options.empty()) << run.err();
  EXPECT_TRUE(placed(x.geometry(options), 362, 234, 293, 215));
  EXPECT_TRUE(shows(x, options, ref.shot("options"), picture_at(0, 0, 1, 293, 215)));
  x.xdotool({"mousemove", "--window", options, "50", "50"});
  x.xdotool({"key", "Return"});

  std::string magazine = x.wait_window(kMagazineTitle, kWindowSeconds);
  ASSERT_FALSE(magazine.empty()) << run.err();
  EXPECT_TRUE(placed(x.geometry(magazine), 192, 144, 640, 480));
  x.xdotool({"mousemove", "--window", magazine, "320", "300"});
  EXPECT_TRUE(shows(x, magazine, ref.shot("magazine"), picture_at(0, 0, 1, 640, 480)));

  x.xdotool({"keydown", "shift", "keydown", "Up", "keyup", "Up", "keyup", "shift"});
  x.xdotool({"key", "KP_Up", "Next", "End"});
  x.xdotool({"click", "4", "click", "5"});
  x.xdotool({"mousemove", "--window", magazine, "100", "200"});
  EXPECT_EQ(quit(x, run), 0) << run.err();

  const std::vector<std::string> wanted = {
      // The options window: the character of Return.
      "class=0x200000 code=0xd qual=0x0",
      // The magazine's window.
      "class=0x10 code=0xff qual=0x0 x=320 y=300",
      "class=0x400 code=0x60 qual=0x1",
      "class=0x400 code=0x4c qual=0x1",
      "class=0x400 code=0xcc qual=0x1",
      "class=0x400 code=0xe0 qual=0x0",
      "class=0x400 code=0x3e qual=0x100",
      "class=0x400 code=0xbe qual=0x100",
      "class=0x400 code=0x49 qual=0x0",
      "class=0x400 code=0xc9 qual=0x0",
      "class=0x400 code=0x71 qual=0x0",
      "class=0x400 code=0xf1 qual=0x0",
      "class=0x400 code=0x7a qual=0x0",
      "class=0x400 code=0x7b qual=0x0",
      "class=0x10 code=0xff qual=0x0 x=100 y=200",
      "class=0x400 code=0x10 qual=0x0",
  };
  std::vector<std::string> got = run.messages();
  EXPECT_TRUE(in_order(got, wanted));
  EXPECT_TRUE(none_is(got, "class=0x400 code=0x44 ")) << "Return came as a raw key as well";
  EXPECT_GT(run.ticks_taken(), 0) << "no tick messages while the window had the focus";
}

// The default scale on a 1600 × 1200 desktop is 2: sharp pixels, the
// pointer in picture pixels, windows dragged by the mouse.
TEST(Desktop, ScaledWindowKeepsPixelsSharpAndMapsThePointer) {
  START_XVFB(x, 1600, 1200);
  Progdir p;
  Reference ref(p, "cycle 0 1\nshot options\nchar 13\nwait 1000\nshot magazine\n");
  ASSERT_EQ(ref.run.status, 3) << ref.run.err;
  DesktopRun run(x, p, "cycle 0 1\n", {});

  // The Workbench is 800 × 600 of the program's pixels.
  std::string options = x.wait_window(kOptionsTitle, kWindowSeconds);
  ASSERT_FALSE(options.empty()) << run.err();
  EXPECT_TRUE(placed(x.geometry(options), 500, 300, 586, 430));
  EXPECT_TRUE(shows(x, options, ref.shot("options"), picture_at(0, 0, 2, 293, 215)));
  // A press beside the gadgets drags the options window.
  x.xdotool({"mousemove", "--window", options, "20", "400", "mousedown", "1"});
  x.xdotool({"mousemove_relative", "--", "40", "30", "mouseup", "1"});
  EXPECT_TRUE(placed(wait_geometry(x, options, 540, 330, 586, 430), 540, 330, 586, 430));
  x.xdotool({"key", "Return"});

  std::string magazine = x.wait_window(kMagazineTitle, kWindowSeconds);
  ASSERT_FALSE(magazine.empty()) << run.err();
  EXPECT_TRUE(placed(x.geometry(magazine), 160, 120, 1280, 960));
  x.xdotool({"mousemove", "--window", magazine, "640", "600"});
  EXPECT_TRUE(shows(x, magazine, ref.shot("magazine"), picture_at(0, 0, 2, 640, 480)));

  x.xdotool({"mousemove", "--window", magazine, "201", "401", "click", "1"});
  // The backdrop's title rows drag the window; the press is not the
  // program's.
  x.xdotool({"mousemove", "--window", magazine, "200", "60", "mousedown", "1"});
  x.xdotool({"mousemove_relative", "--", "-60", "-40", "mouseup", "1"});
  EXPECT_TRUE(placed(wait_geometry(x, magazine, 100, 80, 1280, 960), 100, 80, 1280, 960));
  x.xdotool({"mousemove", "--window", magazine, "600", "600", "click", "1", "click", "3"});
  EXPECT_EQ(quit(x, run), 0) << run.err();

  std::vector<std::string> got = run.messages();
  const std::vector<std::string> wanted = {
      "class=0x8 code=0x68 qual=0x4000 x=100 y=200", "class=0x8 code=0xe8 qual=0x0 x=100 y=200",
      "class=0x8 code=0x68 qual=0x4000 x=300 y=300", "class=0x8 code=0xe8 qual=0x0 x=300 y=300",
      "class=0x8 code=0x69 qual=0x2000 x=300 y=300", "class=0x8 code=0xe9 qual=0x0 x=300 y=300",
  };
  EXPECT_TRUE(in_order(got, wanted));
  for (const std::string& m : got) {
    bool button = m.rfind("class=0x8 ", 0) == 0;
    EXPECT_FALSE(button && std::atoi(m.c_str() + m.rfind("y=") + 2) < 50)
        << "a drag's press reached the program: " << m;
  }
}

// Full-screen mode (the System cycle's default) on a 1280 × 1024 display:
// the picture at factor 2, centred on black.
TEST(Desktop, FullScreenScalesThePictureOnBlack) {
  START_XVFB(x, 1280, 1024);
  Progdir p;
  Reference ref(p, "char 13\nwait 1000\nshot magazine\n");
  ASSERT_EQ(ref.run.status, 3) << ref.run.err;
  DesktopRun run(x, p, "", {});

  std::string options = x.wait_window(kOptionsTitle, kWindowSeconds);
  ASSERT_FALSE(options.empty()) << run.err();
  x.xdotool({"mousemove", "--window", options, "50", "50", "key", "Return"});
  std::string magazine = x.wait_window(kMagazineTitle, kWindowSeconds);
  ASSERT_FALSE(magazine.empty()) << run.err();
  EXPECT_TRUE(placed(wait_geometry(x, magazine, 0, 0, 1280, 1024), 0, 0, 1280, 1024));
  EXPECT_TRUE(shows(x, "root", ref.shot("magazine"), picture_at(0, 32, 2, 640, 480, true)));
  x.xdotool({"mousemove", "--window", magazine, "20", "20", "click", "1"});
  EXPECT_EQ(quit(x, run), 0) << run.err();
  // The border above the picture counts as its top row: the pointer stays
  // on the own screen.
  EXPECT_TRUE(in_order(run.messages(), {"class=0x8 code=0x68 qual=0x4000 x=10 y=0"}));
}

// The options window takes characters: a key that types one comes as its
// character, any other as a raw key. Shift+Q leaves as "NO WAY!" does.
TEST(Desktop, OptionsWindowTakesTypedCharacters) {
  START_XVFB(x, 1024, 768);
  Progdir p;
  DesktopRun run(x, p, "", {});
  std::string options = x.wait_window(kOptionsTitle, kWindowSeconds);
  ASSERT_FALSE(options.empty()) << run.err();
  x.xdotool({"mousemove", "--window", options, "30", "40", "key", "shift+q"});
  EXPECT_EQ(run.child->wait(kWindowSeconds), 0) << run.err();
  std::vector<std::string> got = run.messages();
  EXPECT_TRUE(in_order(got, {"class=0x400 code=0x60 qual=0x1", "class=0x200000 code=0x51 qual=0x1"}));
  EXPECT_TRUE(none_is(got, "class=0x400 code=0x10 ")) << "Q came as a raw key as well";
}

// Ctrl-C (SIGINT), SIGTERM and SIGHUP ask the window open to close; the
// options window then quits as "NO WAY!" does.
TEST(Desktop, InterruptClosesTheOptionsWindow) {
  START_XVFB(x, 1024, 768);
  Progdir p;
  for (int number : {SIGINT, SIGTERM, SIGHUP}) {
    DesktopRun run(x, p, "", {});
    ASSERT_FALSE(x.wait_window(kOptionsTitle, kWindowSeconds).empty()) << run.err();
    run.child->signal(number);
    EXPECT_EQ(run.child->wait(kWindowSeconds), 0) << "signal " << number << ": " << run.err();
    EXPECT_TRUE(in_order(run.messages(), {"class=0x200 code=0x0 qual=0x0 x=0 y=0"})) << "signal " << number;
  }
}

// Without a display the program's own failure path runs, and one more line
// says how to run without one.
TEST(Desktop, WithoutADisplayTheProgramSaysHowToRunHeadless) {
  Progdir p;
  struct Case {
    const char* what;
    std::map<std::string, std::string> env;
  };
  const Case cases[] = {
      {"no display named", {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}}},
      // A display by the path of its socket, which is not there: no
      // display number that another machine may have in use.
      {"a display that is not there", {{"DISPLAY", "@/X0:0"}, {"WAYLAND_DISPLAY", ""}}},
  };
  for (const Case& c : cases) {
    TempDir dir;
    std::map<std::string, std::string> env = c.env;
    if (env["DISPLAY"].rfind("@", 0) == 0) env["DISPLAY"] = dir.path() + env["DISPLAY"].substr(1);
    Child child({ZORNA_BIN, "--progdir", p.dir.path()}, desktop_env(env), dir.file("out.txt"), dir.file("err.txt"));
    EXPECT_EQ(child.wait(60), 0) << c.what << ": " << read_text(dir.file("err.txt"));
    EXPECT_NE(read_text(dir.file("err.txt"))
                  .find("zorna: no display available; 'zorna --headless --script FILE' runs without one\n"),
              std::string::npos)
        << c.what;
    EXPECT_NE(read_text(dir.file("out.txt")).find("can't do LockPubScreen"), std::string::npos) << c.what;
  }
}

}  // namespace
}  // namespace zorna::test

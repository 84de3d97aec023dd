// The real program on a virtual X server, driven by real X input: its
// windows open where the program puts them, at their scale or full screen,
// show exactly what the headless runner shows for the same state, move
// when dragged, and the keys, buttons, wheel and pointer arrive as the
// program's input messages.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <thread>

#include "support/child.h"
#include "support/image.h"
#include "support/run.h"
#include "support/xvfb.h"

namespace zorna::test {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr double kWindowSeconds = 30;  // for a window to come
constexpr double kSettleSeconds = 90;  // for the intro to end and its last frame to show

const char kOptionsTitle[] = "The Zorna #1 options window";
const char kMagazineTitle[] = "The Zorna #1";

// An options window background with a pattern in which neighbouring pixels
// differ, so that a shot shows where every pixel went; used when the
// generated data has no background of its own.
std::vector<uint8_t> patterned_background() {
  std::vector<uint8_t> bytes(214 * 877 + 879);
  for (size_t n = 0; n < bytes.size(); ++n) bytes[n] = static_cast<uint8_t>(n % 877 * 7 + n / 877 * 13);
  return bytes;
}

// The environment of a program run on a desktop: audio to SDL's dummy
// driver, no fault injection, and the leak check told about the system
// libraries' own leftovers.
std::map<std::string, std::string> desktop_env(std::map<std::string, std::string> env) {
  env["SDL_AUDIODRIVER"] = "dummy";
  env["SDL_VIDEODRIVER"] = "";
  env["ZORNA_FAULT"] = "";
  env["LSAN_OPTIONS"] = "suppressions=" ZORNA_SOURCE_DIR "/tests/lsan_desktop.supp:print_suppressions=0";
  return env;
}

// PROGDIR for the runs: the generated data, and the background.
struct Progdir {
  TempDir dir;
  Progdir() {
    link_data_copy(dir.path());
    std::string background = dir.file("data/background.rgb");
    if (!fs::exists(background)) write_file(background, patterned_background());
  }
};

// The headless runner's shots of the states a desktop run goes through.
struct Reference {
  TempDir dir;
  RunResult run;
  Reference(const Progdir& p, const std::string& script) {
    RunOptions o;
    o.progdir = p.dir.path();
    run = run_zorna(dir, script, o);
  }
  std::string shot(const std::string& name) const { return run.shots + "/" + name + ".png"; }
};

// The program on the X server, with a trace.
struct DesktopRun {
  TempDir dir;
  std::unique_ptr<Child> child;

  DesktopRun(const Xvfb& x, const Progdir& p, const std::string& script, const std::vector<std::string>& args) {
    std::vector<std::string> argv = {ZORNA_BIN, "--progdir", p.dir.path(), "--trace", dir.file("trace.txt"),
                                     "--shots", dir.path()};
    if (!script.empty()) {
      write_text(dir.file("script.txt"), script);
      argv.insert(argv.end(), {"--script", dir.file("script.txt")});
    }
    argv.insert(argv.end(), args.begin(), args.end());
    child = std::make_unique<Child>(argv, desktop_env(x.env()), dir.file("out.txt"), dir.file("err.txt"));
  }

  // The input messages the program took, "class=… code=… qual=… x=… y=…",
  // without the tick messages.
  std::vector<std::string> messages() const {
    std::vector<std::string> out;
    std::istringstream trace(read_text(dir.file("trace.txt")));
    for (std::string line; std::getline(trace, line);) {
      if (line.rfind("msg ", 0) != 0 || line.find("class=0x400000 ") != std::string::npos) continue;
      out.push_back(line.substr(4, line.rfind(" tick=") - 4));
    }
    return out;
  }
  int ticks_taken() const {
    std::string trace = read_text(dir.file("trace.txt"));
    int n = 0;
    for (size_t at = 0; (at = trace.find("msg class=0x400000 ", at)) != std::string::npos; ++at) ++n;
    return n;
  }
  std::string err() const { return read_text(dir.file("err.txt")); }
};

// Turns a shot into the picture's own pixels (false with why, when it
// cannot).
using View = std::function<bool(const Image& shot, Image* picture, std::string* why)>;

// The picture at (x, y) of the shot, at a whole factor; with black_around,
// everything else must be black.
View picture_at(int x, int y, int factor, int width, int height, bool black_around = false) {
  return [=](const Image& shot, Image* picture, std::string* why) {
    if (shot.width < x + width * factor || shot.height < y + height * factor) {
      *why = "the shot is " + std::to_string(shot.width) + "x" + std::to_string(shot.height);
      return false;
    }
    if (black_around && !black_outside(shot, x, y, width * factor, height * factor)) {
      *why = "the picture is not on black";
      return false;
    }
    return shrink(crop(shot, x, y, width * factor, height * factor), factor, picture, why);
  };
}

// Waits until the window shows the headless run's shot. Timing does not
// matter: the states compared are static ones, so the shot is taken again
// until it matches or the time is up.
::testing::AssertionResult shows(const Xvfb& x, const std::string& window, const std::string& reference,
                                 const View& view) {
  std::vector<uint8_t> expected = read_file(reference);
  if (expected.empty()) return ::testing::AssertionFailure() << "the headless run wrote no " << reference;
  std::string why = "no shot";
  Image last;
  auto until = Clock::now() + std::chrono::duration<double>(kSettleSeconds);
  do {
    Image shot, picture;
    if (x.shot(window, &shot, &why)) {
      last = shot;
      if (view(shot, &picture, &why)) {
        if (png_of(picture) == expected) return ::testing::AssertionSuccess();
        why = "its pixels are not those of " + reference;
      }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
  } while (Clock::now() < until);
  std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
  std::string kept = fs::current_path() / ("desktop-" + test + "-" + fs::path(reference).filename().string());
  if (last.width > 0) write_file(kept, png_of(last));
  return ::testing::AssertionFailure() << "window " << window << ": " << why << " (last shot: " << kept << ")";
}

// Whether the wanted messages came in this order (others between them). A
// wanted message may leave out the fields at its end (the position).
::testing::AssertionResult in_order(const std::vector<std::string>& got, const std::vector<std::string>& wanted) {
  size_t at = 0;
  for (const std::string& w : wanted) {
    while (at < got.size() && got[at] != w && got[at].rfind(w + " ", 0) != 0) ++at;
    if (at == got.size()) {
      auto failure = ::testing::AssertionFailure() << "no message '" << w << "' in its place; the messages:";
      for (const std::string& g : got) failure << "\n  " << g;
      return failure;
    }
    ++at;
  }
  return ::testing::AssertionSuccess();
}

// Whether no message starts with prefix.
::testing::AssertionResult none_is(const std::vector<std::string>& got, const std::string& prefix) {
  for (const std::string& g : got)
    if (g.rfind(prefix, 0) == 0) return ::testing::AssertionFailure() << "message '" << g << "'";
  return ::testing::AssertionSuccess();
}

// Waits until the window is at the place; its last place otherwise.
Geometry wait_geometry(const Xvfb& x, const std::string& window, int left, int top) {
  Geometry g;
  for (auto until = Clock::now() + std::chrono::seconds(10); Clock::now() < until;) {
    g = x.geometry(window);
    if (g.x == left && g.y == top) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return g;
}

// Presses Q until the program ends: it acts on Q only once the intro is
// over.
std::optional<int> quit(const Xvfb& x, DesktopRun& run) {
  for (auto until = Clock::now() + std::chrono::duration<double>(kSettleSeconds); Clock::now() < until;) {
    x.xdotool({"key", "q"});
    if (auto status = run.child->wait(1)) return status;
  }
  return run.child->wait(0);
}

#define START_XVFB(name, width, height) \
  Xvfb name(width, height);             \
  if (!name.missing().empty()) GTEST_SKIP() << name.missing()

void expect_geometry(const Geometry& g, int x, int y, int width, int height) {
  EXPECT_EQ(g.x, x);
  EXPECT_EQ(g.y, y);
  EXPECT_EQ(g.width, width);
  EXPECT_EQ(g.height, height);
}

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
  expect_geometry(x.geometry(options), 362, 234, 293, 215);
  EXPECT_TRUE(shows(x, options, ref.shot("options"), picture_at(0, 0, 1, 293, 215)));
  x.xdotool({"mousemove", "--window", options, "50", "50"});
  x.xdotool({"key", "Return"});

  std::string magazine = x.wait_window(kMagazineTitle, kWindowSeconds);
  ASSERT_FALSE(magazine.empty()) << run.err();
  expect_geometry(x.geometry(magazine), 192, 144, 640, 480);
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
  expect_geometry(x.geometry(options), 500, 300, 586, 430);
  EXPECT_TRUE(shows(x, options, ref.shot("options"), picture_at(0, 0, 2, 293, 215)));
  // A press beside the gadgets drags the options window.
  x.xdotool({"mousemove", "--window", options, "20", "400", "mousedown", "1"});
  x.xdotool({"mousemove_relative", "--", "40", "30", "mouseup", "1"});
  expect_geometry(wait_geometry(x, options, 540, 330), 540, 330, 586, 430);
  x.xdotool({"key", "Return"});

  std::string magazine = x.wait_window(kMagazineTitle, kWindowSeconds);
  ASSERT_FALSE(magazine.empty()) << run.err();
  expect_geometry(x.geometry(magazine), 160, 120, 1280, 960);
  x.xdotool({"mousemove", "--window", magazine, "640", "600"});
  EXPECT_TRUE(shows(x, magazine, ref.shot("magazine"), picture_at(0, 0, 2, 640, 480)));

  x.xdotool({"mousemove", "--window", magazine, "201", "401", "click", "1"});
  // The backdrop's title rows drag the window; the press is not the
  // program's.
  x.xdotool({"mousemove", "--window", magazine, "200", "60", "mousedown", "1"});
  x.xdotool({"mousemove_relative", "--", "-60", "-40", "mouseup", "1"});
  expect_geometry(wait_geometry(x, magazine, 100, 80), 100, 80, 1280, 960);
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
  expect_geometry(wait_geometry(x, magazine, 0, 0), 0, 0, 1280, 1024);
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

// Ctrl-C (SIGINT) and SIGTERM ask the window open to close; the options
// window then quits as "NO WAY!" does.
TEST(Desktop, InterruptClosesTheOptionsWindow) {
  START_XVFB(x, 1024, 768);
  Progdir p;
  for (int number : {SIGINT, SIGTERM}) {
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
      {"a display that is not there", {{"DISPLAY", ":65432"}, {"WAYLAND_DISPLAY", ""}}},
  };
  for (const Case& c : cases) {
    TempDir dir;
    Child child({ZORNA_BIN, "--progdir", p.dir.path()}, desktop_env(c.env), dir.file("out.txt"), dir.file("err.txt"));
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

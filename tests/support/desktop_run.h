// The real program on a test's own X server: its data, its run, the
// headless runner's shots to compare with, and the checks of what it shows
// and what input it took.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "support/child.h"
#include "support/image.h"
#include "support/run.h"
#include "support/xvfb.h"

namespace zorna::test {

constexpr double kWindowSeconds = 30;  // for a window to come
constexpr double kSettleSeconds = 90;  // for the intro to end and its last frame to show

constexpr char kOptionsTitle[] = "The Zorna #1 options window";
constexpr char kMagazineTitle[] = "The Zorna #1";

// Starts the test's X server, or skips the test saying what is missing.
#define START_XVFB(name, width, height) \
  Xvfb name(width, height);             \
  if (!name.missing().empty()) GTEST_SKIP() << name.missing()

// The environment of a program run on a desktop: audio to SDL's dummy
// driver (where env names no other), no fault injection, and the leak check told about the system
// libraries' own leftovers.
std::map<std::string, std::string> desktop_env(std::map<std::string, std::string> env);

// PROGDIR for the runs: the generated data, and an options window
// background with a pattern when the data has none of its own.
struct Progdir {
  TempDir dir;
  Progdir();
};

// The headless runner's shots of the states a desktop run goes through.
struct Reference {
  TempDir dir;
  RunResult run;
  Reference(const Progdir& p, const std::string& script);
  std::string shot(const std::string& name) const { return run.shots + "/" + name + ".png"; }
};

// The program on the X server, with a trace.
struct DesktopRun {
  TempDir dir;
  std::unique_ptr<Child> child;

  // env: more environment variables for the program; wrapper: a program
  // the run goes through (prlimit ...), which executes the rest; program:
  // another copy of it than program_under_test().
  DesktopRun(const Xvfb& x, const Progdir& p, const std::string& script, const std::vector<std::string>& args,
             const std::map<std::string, std::string>& env = {}, const std::vector<std::string>& wrapper = {},
             const std::string& program = "");
  // The input messages the program took, "class=… code=… qual=… x=… y=…",
  // without the tick messages.
  std::vector<std::string> messages() const;
  int ticks_taken() const;
  std::string err() const { return read_text(dir.file("err.txt")); }
};

// Turns a shot into the picture's own pixels (false with why, when it
// cannot).
using View = std::function<bool(const Image& shot, Image* picture, std::string* why)>;
// The picture at (x, y) of the shot, at a whole factor; with black_around,
// everything else must be black.
View picture_at(int x, int y, int factor, int width, int height, bool black_around = false);

// Waits until the window shows the headless run's shot. Timing does not
// matter: the states compared are static ones, so the shot is taken again
// until it matches or the time is up.
::testing::AssertionResult shows(const Xvfb& x, const std::string& window, const std::string& reference,
                                 const View& view);

// Whether the wanted messages came in this order (others between them). A
// wanted message may leave out the fields at its end (the position).
::testing::AssertionResult in_order(const std::vector<std::string>& got, const std::vector<std::string>& wanted);
// Whether no message starts with prefix.
::testing::AssertionResult none_is(const std::vector<std::string>& got, const std::string& prefix);

// Waits until the window has the place and size (a window just mapped may
// stand at the place with another size); its last geometry otherwise.
Geometry wait_geometry(const Xvfb& x, const std::string& window, int left, int top, int width, int height);
// Whether the window is width × height at (x, y).
::testing::AssertionResult placed(const Geometry& g, int x, int y, int width, int height);

// Presses Q until the program ends: it acts on Q only once the intro is
// over.
std::optional<int> quit(const Xvfb& x, DesktopRun& run);

}  // namespace zorna::test

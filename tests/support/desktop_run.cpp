#include "support/desktop_run.h"

#include <chrono>
#include <filesystem>
#include <sstream>
#include <thread>

namespace zorna::test {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// An options window background with a pattern in which neighbouring pixels
// differ, so that a shot shows where every pixel went; used when the
// generated data has no background of its own.
std::vector<uint8_t> patterned_background() {
  std::vector<uint8_t> bytes(214 * 877 + 879);
  // The value wraps at 256; byte 878, for instance, has remainder 1 and quotient 1 and gets 7 + 13
  // = 20.
  for (size_t n = 0; n < bytes.size(); ++n) bytes[n] = static_cast<uint8_t>(n % 877 * 7 + n / 877 * 13);
  return bytes;
}

}  // namespace

std::map<std::string, std::string> desktop_env(std::map<std::string, std::string> env) {
  env.emplace("SDL_AUDIODRIVER", "dummy");  // unless the test names another
  env["SDL_VIDEODRIVER"] = "";
  env["ZORNA_FAULT"] = "";
  env["LSAN_OPTIONS"] = "suppressions=" ZORNA_SOURCE_DIR "/tests/lsan_desktop.supp:print_suppressions=0";
  env["TSAN_OPTIONS"] = kTsanOptions;
  return env;
}

Progdir::Progdir() {
  link_data_copy(dir.path());
  std::string background = dir.file("data/background.rgb");
  if (!fs::exists(background)) write_file(background, patterned_background());
}

Reference::Reference(const Progdir& p, const std::string& script) {
  RunOptions o;
  o.progdir = p.dir.path();
  run = run_zorna(dir, script, o);
}

DesktopRun::DesktopRun(const Xvfb& x, const Progdir& p, const std::string& script,
                       const std::vector<std::string>& args, const std::map<std::string, std::string>& env,
                       const std::vector<std::string>& wrapper, const std::string& program) {
  std::vector<std::string> argv = wrapper;
  argv.insert(argv.end(), {program.empty() ? program_under_test() : program, "--progdir", p.dir.path(), "--trace",
                           dir.file("trace.txt"), "--shots", dir.path()});
  if (!script.empty()) {
    write_text(dir.file("script.txt"), script);
    argv.insert(argv.end(), {"--script", dir.file("script.txt")});
  }
  argv.insert(argv.end(), args.begin(), args.end());
  std::map<std::string, std::string> all = x.env();
  all.insert(env.begin(), env.end());
  child = std::make_unique<Child>(argv, desktop_env(all), dir.file("out.txt"), dir.file("err.txt"));
}

std::vector<std::string> DesktopRun::messages() const {
  std::vector<std::string> out;
  std::istringstream trace(read_text(dir.file("trace.txt")));
  for (std::string line; std::getline(trace, line);) {
    // Class 0x400000 marks the tick messages that ticks_taken counts; the space after it keeps a
    // longer number from matching.
    if (line.rfind("msg ", 0) != 0 || line.find("class=0x400000 ") != std::string::npos) continue;
    // Drops the leading "msg " and everything from the last " tick=", since the tick differs
    // between runs and would spoil comparisons.
    out.push_back(line.substr(4, line.rfind(" tick=") - 4));
  }
  return out;
}

int DesktopRun::ticks_taken() const {
  std::string trace = read_text(dir.file("trace.txt"));
  int n = 0;
  // Stepping on by one from a match is enough to keep the same message from being found twice.
  for (size_t at = 0; (at = trace.find("msg class=0x400000 ", at)) != std::string::npos; ++at) ++n;
  return n;
}

View picture_at(int x, int y, int factor, int width, int height, bool black_around) {
  return [=](const Image& shot, Image* picture, std::string* why) {
    // Checked before crop so that the cut stays inside the shot. A 320x200 picture at (10, 20)
    // with factor 2 needs at least 650x420.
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

::testing::AssertionResult shows(const Xvfb& x, const std::string& window, const std::string& reference,
                                 const View& view) {
  std::vector<uint8_t> expected = read_file(reference);
  if (expected.empty()) return ::testing::AssertionFailure() << "the headless run wrote no " << reference;
  std::string why = "no shot";
  Image last;
  auto until = Clock::now() + std::chrono::duration<double>(kSettleSeconds);
  // A failed attempt leaves its reason in why, so the final failure reports the latest one. The
  // loop tests the time at its end, so at least one shot is tried.
  do {
    Image shot, picture;
    if (x.shot(window, &shot, &why)) {
      last = shot;
      if (view(shot, &picture, &why)) {
        // Compares encoded PNG bytes, not pixels, so the reference file must have been encoded
        // just as png_of does it.
        if (png_of(picture) == expected) return ::testing::AssertionSuccess();
        why = "its pixels are not those of " + reference;
      }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
  } while (Clock::now() < until);
  std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
  // The last shot goes to the working directory, with the test and reference names in its file
  // name so that failures of different tests don't overwrite each other.
  std::string kept = fs::current_path() / ("desktop-" + test + "-" + fs::path(reference).filename().string());
  if (last.width > 0) write_file(kept, png_of(last));
  return ::testing::AssertionFailure() << "window " << window << ": " << why << " (last shot: " << kept << ")";
}

::testing::AssertionResult in_order(const std::vector<std::string>& got, const std::vector<std::string>& wanted) {
  // at only moves forward and passes each match, so one message cannot serve two wanted ones. A
  // match is the whole message or ends at a space: "code=0x4" does not accept "code=0x45".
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

::testing::AssertionResult none_is(const std::vector<std::string>& got, const std::string& prefix) {
  for (const std::string& g : got)
    if (g.rfind(prefix, 0) == 0) return ::testing::AssertionFailure() << "message '" << g << "'";
  return ::testing::AssertionSuccess();
}

Geometry wait_geometry(const Xvfb& x, const std::string& window, int left, int top, int width, int height) {
  Geometry g;
  // Running out of time is not reported here; the caller passes the result to placed to learn
  // whether the window got there.
  for (auto until = Clock::now() + std::chrono::seconds(10); Clock::now() < until;) {
    g = x.geometry(window);
    if (g.x == left && g.y == top && g.width == width && g.height == height) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return g;
}

std::optional<int> quit(const Xvfb& x, DesktopRun& run) {
  for (auto until = Clock::now() + std::chrono::duration<double>(kSettleSeconds); Clock::now() < until;) {
    x.xdotool({"key", "q"});
    // The wait doubles as the pause between key presses and returns early once the program ends.
    if (auto status = run.child->wait(1)) return status;
  }
  return run.child->wait(0);
}

::testing::AssertionResult placed(const Geometry& g, int x, int y, int width, int height) {
  if (g.x == x && g.y == y && g.width == width && g.height == height) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "the window is " << g.width << "x" << g.height << " at (" << g.x << ", "
                                       << g.y << ")";
}

}  // namespace zorna::test

// The desktop's own keys on a virtual X server: Print Screen writes the
// frame on view as the headless shot of the same state, Alt+Return turns a
// window into full screen and back while the magazine goes on, and Pause
// starts and stops a recording that ffprobe reads, or, without the
// recording module, says once that there is none.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <algorithm>
#include <thread>

#include "support/desktop_run.h"
#include "support/video_probe.h"

namespace zorna::test {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> files_in(const std::string& dir) {
  std::vector<std::string> files;
  for (const auto& e : fs::directory_iterator(dir)) files.push_back(e.path().string());
  std::sort(files.begin(), files.end());
  return files;
}

size_t occurrences(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = 0; (at = text.find(part, at)) != std::string::npos; at += part.size()) ++n;
  return n;
}

// Waits until standard error holds the line's start count times (a file's
// line comes once the file is complete).
bool wait_err(const DesktopRun& run, const std::string& start, size_t count) {
  auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(kWindowSeconds);
  do {
    if (occurrences(run.err(), start) >= count) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  } while (std::chrono::steady_clock::now() < until);
  return false;
}

// Window mode at scale 1 on a 1024 × 768 desktop.
struct KeysRun {
  Progdir p;
  TempDir pictures, videos;
  Reference ref{p, "cycle 0 1\nshot options\nchar 13\nwait 1000\nshot magazine\n"};
};

// Starts the magazine from its options window and waits until its window
// shows the reference's frame.
void open_magazine(Xvfb& x, const DesktopRun& run, const KeysRun& k) {
  std::string options = x.wait_window(kOptionsTitle, kWindowSeconds);
  ASSERT_FALSE(options.empty()) << run.err();
  x.xdotool({"mousemove", "--window", options, "50", "50", "key", "Return"});
  std::string magazine = x.wait_window(kMagazineTitle, kWindowSeconds);
  ASSERT_FALSE(magazine.empty()) << run.err();
  ASSERT_TRUE(shows(x, magazine, k.ref.shot("magazine"), picture_at(0, 0, 1, 640, 480)));
}

TEST(DesktopKeys, PrintScreenWritesTheFrameOnView) {
  START_XVFB(x, 1024, 768);
  KeysRun k;
  ASSERT_EQ(k.ref.run.status, 3) << k.ref.run.err;
  DesktopRun run(x, k.p, "cycle 0 1\n", {"--scale", "1"}, {{"XDG_PICTURES_DIR", k.pictures.path()}});
  std::string options = x.wait_window(kOptionsTitle, kWindowSeconds);
  ASSERT_FALSE(options.empty()) << run.err();
  ASSERT_TRUE(shows(x, options, k.ref.shot("options"), picture_at(0, 0, 1, 293, 215)));
  x.xdotool({"mousemove", "--window", options, "50", "50", "key", "Print"});
  ASSERT_TRUE(wait_err(run, "zorna: screenshot ", 1)) << run.err();
  std::vector<std::string> shots = files_in(k.pictures.path());
  ASSERT_EQ(shots.size(), 1u) << run.err();
  EXPECT_TRUE(read_file(shots[0]) == read_file(k.ref.shot("options")));
  EXPECT_EQ(fs::path(shots[0]).filename().string().size(), std::string("zorna-YYYYMMDD-HHMMSS.png").size());
  EXPECT_NE(run.err().find("zorna: screenshot " + shots[0] + "\n"), std::string::npos) << run.err();

  x.xdotool({"key", "Return"});
  std::string magazine = x.wait_window(kMagazineTitle, kWindowSeconds);
  ASSERT_FALSE(magazine.empty()) << run.err();
  ASSERT_TRUE(shows(x, magazine, k.ref.shot("magazine"), picture_at(0, 0, 1, 640, 480)));
  x.xdotool({"key", "Print"});
  ASSERT_TRUE(wait_err(run, "zorna: screenshot ", 2)) << run.err();
  shots = files_in(k.pictures.path());
  ASSERT_EQ(shots.size(), 2u) << run.err();
  // Two shots in one second: the second name has -2 before .png.
  EXPECT_TRUE(read_file(shots[0]) == read_file(k.ref.shot("magazine")) ||
              read_file(shots[1]) == read_file(k.ref.shot("magazine")));
  EXPECT_EQ(quit(x, run), 0) << run.err();
}

// A Print Screen that cannot be written in full (here over the file size
// limit) says which file and why; the magazine goes on, and a shot is no
// output of the run: it still ends with status 0.
TEST(DesktopKeys, APrintScreenThatCannotBeWrittenSaysWhy) {
  START_XVFB(x, 1024, 768);
  const std::string prlimit = find_program("prlimit");
  if (prlimit.empty()) GTEST_SKIP() << "prlimit is not installed";
  Progdir p;
  TempDir pictures;
  // The trace to a device, which the limit does not touch.
  DesktopRun run(x, p, "cycle 0 1\n", {"--scale", "1", "--trace", "/dev/null"},
                 {{"XDG_PICTURES_DIR", pictures.path()}}, {prlimit, "--fsize=4096"});
  std::string options = x.wait_window(kOptionsTitle, kWindowSeconds);
  ASSERT_FALSE(options.empty()) << run.err();
  x.xdotool({"mousemove", "--window", options, "50", "50", "key", "Print"});
  ASSERT_TRUE(wait_err(run, "zorna: cannot write screenshot ", 1)) << run.err();
  std::vector<std::string> shots = files_in(pictures.path());
  ASSERT_EQ(shots.size(), 1u) << run.err();
  EXPECT_NE(run.err().find("zorna: cannot write screenshot " + shots[0] + ": File too large\n"), std::string::npos)
      << run.err();
  x.xdotool({"key", "Return"});
  ASSERT_FALSE(x.wait_window(kMagazineTitle, kWindowSeconds).empty()) << run.err();
  EXPECT_EQ(quit(x, run), 0) << run.err();
}

TEST(DesktopKeys, AltReturnSwitchesFullScreenWhileTheMagazineGoesOn) {
  START_XVFB(x, 1024, 768);
  KeysRun k;
  ASSERT_EQ(k.ref.run.status, 3) << k.ref.run.err;
  DesktopRun run(x, k.p, "cycle 0 1\n", {"--scale", "1"});
  std::string options = x.wait_window(kOptionsTitle, kWindowSeconds);
  ASSERT_FALSE(options.empty()) << run.err();
  x.xdotool({"mousemove", "--window", options, "50", "50", "key", "alt+Return"});
  EXPECT_TRUE(placed(wait_geometry(x, options, 0, 0, 1024, 768), 0, 0, 1024, 768));
  x.xdotool({"key", "alt+Return"});
  EXPECT_TRUE(placed(wait_geometry(x, options, 362, 234, 293, 215), 362, 234, 293, 215));
  EXPECT_TRUE(shows(x, options, k.ref.shot("options"), picture_at(0, 0, 1, 293, 215)));

  // The magazine switched at once, in its intro: it goes on to the state
  // of the run without the switch, on black in full screen, then in its
  // window again.
  x.xdotool({"mousemove", "--window", options, "50", "50", "key", "Return"});
  std::string magazine = x.wait_window(kMagazineTitle, kWindowSeconds);
  ASSERT_FALSE(magazine.empty()) << run.err();
  ASSERT_TRUE(placed(wait_geometry(x, magazine, 192, 144, 640, 480), 192, 144, 640, 480));
  x.xdotool({"key", "alt+Return"});
  EXPECT_TRUE(placed(wait_geometry(x, magazine, 0, 0, 1024, 768), 0, 0, 1024, 768));
  EXPECT_TRUE(shows(x, "root", k.ref.shot("magazine"), picture_at(192, 144, 1, 640, 480, true)));
  x.xdotool({"key", "alt+Return"});
  EXPECT_TRUE(placed(wait_geometry(x, magazine, 192, 144, 640, 480), 192, 144, 640, 480));
  EXPECT_TRUE(shows(x, magazine, k.ref.shot("magazine"), picture_at(0, 0, 1, 640, 480)));
  EXPECT_EQ(quit(x, run), 0) << run.err();

  std::vector<std::string> got = run.messages();
  EXPECT_TRUE(in_order(got, {"class=0x200000 code=0xd qual=0x0", "class=0x400 code=0x64 qual=0x10"}));
  // Of the five Returns only the plain one arrives: its character, and its
  // release as a raw key when that comes before its window closes.
  auto count = [&](const std::string& prefix) {
    return std::count_if(got.begin(), got.end(), [&](const std::string& m) { return m.rfind(prefix, 0) == 0; });
  };
  EXPECT_EQ(count("class=0x200000 code=0xd "), 1);
  EXPECT_LE(count("class=0x400 code=0xc4 "), 1);
  EXPECT_EQ(count("class=0x400 code=0x44 "), 0);
}

TEST(DesktopKeys, PauseStartsAndStopsARecording) {
  START_XVFB(x, 1024, 768);
  if (!video_tools_missing().empty()) GTEST_SKIP() << video_tools_missing();
  KeysRun k;
  ASSERT_EQ(k.ref.run.status, 3) << k.ref.run.err;
  DesktopRun run(x, k.p, "cycle 0 1\n", {"--scale", "1"}, {{"XDG_VIDEOS_DIR", k.videos.path()}});
  ASSERT_NO_FATAL_FAILURE(open_magazine(x, run, k));
  x.xdotool({"key", "Pause"});
  ASSERT_TRUE(wait_err(run, "zorna: recording to ", 1)) << run.err();
  std::this_thread::sleep_for(std::chrono::seconds(2));
  x.xdotool({"key", "Pause"});
  ASSERT_TRUE(wait_err(run, "zorna: recording stopped: ", 1)) << run.err();
  std::vector<std::string> files = files_in(k.videos.path());
  ASSERT_EQ(files.size(), 1u);
  EXPECT_NE(run.err().find("zorna: recording stopped: " + files[0] + "\n"), std::string::npos) << run.err();
  EXPECT_EQ(fs::path(files[0]).filename().string().size(), std::string("zorna-YYYYMMDD-HHMMSS.mkv").size());
  VideoStreams s;
  std::string why;
  ASSERT_TRUE(probe_video(files[0], &s, &why)) << why;
  EXPECT_EQ(s.video_codec, "ffv1");
  EXPECT_EQ(s.audio_codec, "flac");
  EXPECT_EQ(s.width, 640);
  EXPECT_EQ(s.height, 480);
  EXPECT_EQ(s.frame_rate, "50/1");
  EXPECT_GE(s.frames, 50) << "two seconds at 50 frames a second";
  // The magazine stood still meanwhile: its last frame is the shot.
  Image last, shot;
  ASSERT_TRUE(decode_frame(files[0], static_cast<int>(s.frames) - 1, &last, &why)) << why;
  ASSERT_TRUE(decode_frame(k.ref.shot("magazine"), 0, &shot, &why)) << why;
  EXPECT_TRUE(last.rgb == shot.rgb);
  EXPECT_EQ(quit(x, run), 0) << run.err();
}

// A copy of the program without its recording module: the first Pause says
// so once on standard error, the later ones nothing, and the magazine goes
// on (Print Screen needs no module).
TEST(DesktopKeys, PauseWithoutTheRecordingModuleSaysSoOnce) {
  START_XVFB(x, 1024, 768);
  KeysRun k;
  ASSERT_EQ(k.ref.run.status, 3) << k.ref.run.err;
  TempDir prefix;
  const std::string program = prefix.file("games/zorna");
  fs::create_directories(fs::path(program).parent_path());
  fs::copy_file(program_under_test(), program);
  DesktopRun run(x, k.p, "cycle 0 1\n", {"--scale", "1"},
                 {{"XDG_VIDEOS_DIR", k.videos.path()}, {"XDG_PICTURES_DIR", k.pictures.path()}}, {}, program);
  ASSERT_NO_FATAL_FAILURE(open_magazine(x, run, k));
  const std::string line = "zorna: video recording needs the zorna-recorder package, which is not installed\n";
  x.xdotool({"key", "Pause"});
  ASSERT_TRUE(wait_err(run, line, 1)) << run.err();
  x.xdotool({"key", "Pause", "key", "Pause", "key", "Print"});
  ASSERT_TRUE(wait_err(run, "zorna: screenshot ", 1)) << run.err();
  EXPECT_EQ(run.err(), line + "zorna: screenshot " + files_in(k.pictures.path()).at(0) + "\n");
  EXPECT_TRUE(files_in(k.videos.path()).empty());
  EXPECT_TRUE(read_file(files_in(k.pictures.path()).at(0)) == read_file(k.ref.shot("magazine")));
  EXPECT_EQ(quit(x, run), 0) << run.err();
}

}  // namespace
}  // namespace zorna::test

// The desktop's end on a termination signal, whatever its X server does: a
// signal during the magazine ends it (within a second: the program's own
// quit is cut short by a watchdog), and so does the loss of the display's
// connection before or during that end; every output is complete then,
// the trace with its exit line, the WAV file with its header, the video
// with its trailer. Run on a server of the test's own, killed as the case
// says.
#include <gtest/gtest.h>
#include <signal.h>

#include <regex>
#include <thread>

#include "support/desktop_run.h"
#include "support/video_probe.h"
#include "support/wav_header.h"

namespace zorna::test {
namespace {

TEST(DesktopShutdown, SignalsAndALostDisplayEndTheRunWithItsOutputsComplete) {
  enum class Order { kSignalOnly, kServerThenSignal, kSignalThenServer };
  struct Case {
    const char* what;
    int signal;
    Order order;
    std::vector<int> statuses;  // the exit statuses it may end with
    std::string err;            // a line standard error must hold
  };
  const std::string lost = "zorna: the connection to the display was lost\n";
  const Case cases[] = {
      {"SIGTERM", SIGTERM, Order::kSignalOnly, {0}, ""},
      {"SIGINT", SIGINT, Order::kSignalOnly, {0}, ""},
      {"SIGHUP", SIGHUP, Order::kSignalOnly, {0}, ""},
      {"the server killed, then SIGTERM", SIGTERM, Order::kServerThenSignal, {1}, lost},
      // The server goes while the run ends: whichever comes first ends it.
      {"SIGTERM, then the server killed", SIGTERM, Order::kSignalThenServer, {0, 1}, ""},
  };
  const bool video = video_tools_missing().empty();
  Progdir p;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    START_XVFB(x, 1024, 768);
    TempDir out;
    std::vector<std::string> args = {"--audio-out", out.file("a.wav")};
    if (video) args.insert(args.end(), {"--video-out", out.file("v.mkv")});
    DesktopRun run(x, p, "char 13\n", args);
    ASSERT_FALSE(x.wait_window(kMagazineTitle, kWindowSeconds).empty()) << run.err();
    ASSERT_TRUE(run.child->wait_until_it_catches(c.signal, kWindowSeconds));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));  // the intro is on
    if (c.order == Order::kServerThenSignal) {
      x.stop();
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    run.child->signal(c.signal);
    if (c.order == Order::kSignalThenServer) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      x.stop();
    }
    const std::optional<int> status = run.child->wait(kWindowSeconds);
    ASSERT_TRUE(status.has_value()) << "still running";
    EXPECT_NE(std::find(c.statuses.begin(), c.statuses.end(), *status), c.statuses.end())
        << "status " << *status << "\n" << run.err();
    EXPECT_NE(run.err().find(c.err), std::string::npos) << run.err();
    EXPECT_TRUE(std::regex_search(read_text(run.dir.file("trace.txt")), std::regex("\nexit status=[01] tick=\\d+\n$")));
    EXPECT_TRUE(complete_wav(out.file("a.wav")));
    if (video) {
      VideoStreams s;
      std::string why;
      EXPECT_TRUE(probe_video(out.file("v.mkv"), &s, &why)) << why;
      EXPECT_GT(s.frames, 0);
    }
  }
}

}  // namespace
}  // namespace zorna::test

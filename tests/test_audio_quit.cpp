// Sounds still playing when the magazine ends: on every way out, the sound
// processes have stopped before the shutdown frees their samples. The
// click is a megabyte long (131 s), so it always plays on into the
// shutdown. Once the sounds have stopped, the last ticks of the run (the
// shutdown's wait before the display goes) are silent; a click that plays
// on there reads a freed buffer (AddressSanitizer reports it whenever the
// mixer reads ahead within those ticks; a plain build dies once the freed
// megabyte has gone back to the system).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <sstream>
#include <thread>

#include "support/audio_fixture.h"
#include "support/child.h"
#include "support/run.h"

namespace zorna::test {
namespace {

// Up to the intro article on view, the click loaded from a megabyte.
const char* const kToTheIntroArticle = "char 13\nwait 800\n";

struct LongClickData {
  AudioProgdir data;
  LongClickData() {
    const std::vector<uint8_t> click = square_wave(1 << 20, 8, 60);
    data.put("sounds/click.raw", &click);
  }
};

// The shutdown's last 10 ticks but the first, in which what stopped rings
// out, are silent.
void expect_silent_end(const std::vector<int16_t>& wav, const std::string& what) {
  constexpr size_t kSamples = 2 * 9 * 960;
  ASSERT_GE(wav.size(), kSamples) << what;
  const size_t sounding = static_cast<size_t>(
      std::count_if(wav.end() - kSamples, wav.end(), [](int16_t v) { return v != 0; }));
  EXPECT_EQ(sounding, 0u) << what << ": the sounds play on into the shutdown";
}

bool has_line(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

TEST(AudioQuit, EveryWayOutStopsTheSoundsBeforeTheirBuffersGo) {
  struct Case {
    const char* what;
    const char* script;  // after the intro article is on view
    const char* missing;  // a data file taken away, or null
    const char* line;     // the line that ends the run before "Closing down..."
  };
  const Case cases[] = {
      {"Q", "key 0x10\n", nullptr, nullptr},
      {"Esc on the intro article", "key 0x45\n", nullptr, nullptr},
      {"the menu's quit item", "click 100 415\n", nullptr, nullptr},
      {"the desktop's close request", "close\n", nullptr, nullptr},
      {"Q on the options page", "key 0x18\nwait 150\nkey 0x10\n", nullptr, nullptr},
      {"a tune that cannot start", "key 0x18\nwait 150\nkey 0x02\n", "music/02-riverlight_by_ostik.mod",
       "play_module_false!"},
      {"an article that cannot be typeset", "key 0x21\nwait 250\nkey 0x44\n", "articles/scene1.txt",
       "main input func failed"},
  };
  for (const Case& c : cases) {
    LongClickData d;
    if (c.missing) d.data.put(c.missing, nullptr);
    TempDir dir;
    RunOptions o;
    o.progdir = d.data.dir.path();
    o.audio_out = dir.file("out.wav");
    RunResult r = run_zorna(dir, std::string(kToTheIntroArticle) + c.script + "wait 300\n", o);
    EXPECT_EQ(r.status, 0) << c.what << "\n" << r.err;
    EXPECT_EQ(r.traced_exit(), 0) << c.what;
    const auto out = r.out_lines();
    EXPECT_TRUE(has_line(out, "Closing down...")) << c.what << "\n" << r.out;
    if (c.line) {
      EXPECT_TRUE(has_line(out, c.line)) << c.what << "\n" << r.out;
    }
    EXPECT_FALSE(r.trace_of("sound").empty()) << c.what;
    expect_silent_end(read_wav(o.audio_out), c.what);
  }
}

// SIGTERM and SIGINT end the run as the close request does, whenever they
// come: here while the program waits in its main loop.
TEST(AudioQuit, SignalsStopTheSoundsBeforeTheirBuffersGo) {
  for (int number : {SIGTERM, SIGINT}) {
    LongClickData d;
    TempDir dir;
    write_text(dir.file("script.txt"), std::string(kToTheIntroArticle) + "wait 5000000\n");
    Child child({ZORNA_BIN, "--headless", "--script", dir.file("script.txt"), "--trace", dir.file("trace.txt"),
                 "--progdir", d.data.dir.path(), "--audio-out", dir.file("out.wav")},
                {{"ZORNA_FAULT", ""}}, dir.file("out.txt"), dir.file("err.txt"));
    ASSERT_TRUE(child.wait_until_it_catches(number, 60)) << "signal " << number;
    std::this_thread::sleep_for(std::chrono::seconds(2));
    child.signal(number);
    EXPECT_EQ(child.wait(300), 0) << "signal " << number << "\n" << read_text(dir.file("err.txt"));
    std::vector<std::string> out;
    std::istringstream text(read_text(dir.file("out.txt")));
    for (std::string l; std::getline(text, l);) out.push_back(l);
    EXPECT_TRUE(has_line(out, "Closing down...")) << "signal " << number;
    const std::string trace = read_text(dir.file("trace.txt"));
    EXPECT_NE(trace.find("\nsound slot=0 "), std::string::npos) << "signal " << number << ": the quit click";
    EXPECT_NE(trace.find("\nexit status=0 "), std::string::npos) << "signal " << number;
    expect_silent_end(read_wav(dir.file("out.wav")), "signal " + std::to_string(number));
  }
}

}  // namespace
}  // namespace zorna::test

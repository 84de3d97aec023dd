// Audio in the whole program, run headless: the tune from the start to the
// quit in every format, the --audio-out file, the sound choices, and the
// start-up's reaction to each failure.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "support/audio_fixture.h"
#include "support/run.h"

namespace zorna::test {
namespace {

// Options window: the AHI setup and sound choices, then Return; then the
// program runs through its intro and visits the scene list, an article,
// the coding list, the options page and the intro (S, Enter, C, O, I, each
// given time for its animations), and quits (Q).
std::string script(int format_entry, int sound_entry = 0) {
  return "cycle 1 " + std::to_string(sound_entry) + "\ncycle 4 " + std::to_string(format_entry) +
         "\nchar 13\nwait 800\n"
         "key 0x21\nwait 250\nkey 0x44\nwait 250\nkey 0x33\nwait 250\nkey 0x18\nwait 250\nkey 0x17\nwait 250\n"
         "key 0x10\nwait 150\n";
}

int64_t tick_of(const std::string& line) {
  return std::atoll(line.c_str() + line.rfind("tick=") + 5);
}

struct MagazineRun {
  AudioProgdir data;
  TempDir dir;
  RunResult result;
  std::vector<int16_t> wav;
  explicit MagazineRun(const std::string& text, const std::string& faults = "",
               void (*prepare)(const AudioProgdir&) = nullptr) {
    if (prepare) prepare(data);
    RunOptions o;
    o.progdir = data.dir.path();
    o.faults = faults;
    o.audio_out = dir.file("out.wav");
    result = run_zorna(dir, text, o);
    wav = read_wav(o.audio_out);
  }
  bool printed(const std::string& line) const {
    auto lines = result.out_lines();
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }
};

// The longest run of silent frames between two frames.
size_t longest_silence(const std::vector<int16_t>& s, size_t from, size_t to) {
  size_t longest = 0, run = 0;
  for (size_t n = from; n < to && 2 * n + 1 < s.size(); ++n) {
    run = s[2 * n] == 0 && s[2 * n + 1] == 0 ? run + 1 : 0;
    longest = std::max(longest, run);
  }
  return longest;
}

TEST(AudioRun, TheTunePlaysFromTheStartToTheQuitInEveryFormat) {
  for (const AudioFormat& f : kAudioFormats) {
    MagazineRun run(script(f.cycle_entry));
    ASSERT_EQ(run.result.status, 0) << f.choice << run.result.err;
    const auto starts = run.result.trace_of("music");
    ASSERT_EQ(starts.size(), 2u) << f.choice;
    EXPECT_EQ(starts[0].rfind("music start file=PROGDIR:data/music/01-glasswork_by_tormund.mod tick=", 0), 0u);
    EXPECT_EQ(starts[1].rfind("music stop tick=", 0), 0u);
    const int64_t start = tick_of(starts[0]), stop = tick_of(starts[1]);
    int64_t quit = -1;
    for (const std::string& m : run.result.trace_of("msg"))
      if (m.find(" code=0x10 ") != std::string::npos) quit = tick_of(m);
    EXPECT_GE(stop, quit) << "stopped only by the quit";
    EXPECT_GE(quit, 0);
    // Every tick of the run is in the file, and the tune has no gap.
    ASSERT_FALSE(run.result.trace.empty());
    EXPECT_EQ(run.wav.size() / 2, static_cast<size_t>(tick_of(run.result.trace.back())) * 960);
    EXPECT_LT(longest_silence(run.wav, start * 960, (stop - 1) * 960), 480u) << f.choice;
    EXPECT_EQ(sounding_frames(std::vector<int16_t>(run.wav.begin(), run.wav.begin() + 2 * start * 960)), 0u);
  }
}

TEST(AudioRun, TheAudioFileIsTheSameEveryRun) {
  MagazineRun a(script(1)), b(script(1));
  ASSERT_EQ(a.result.status, 0);
  EXPECT_GT(sounding_frames(a.wav), 0u);
  EXPECT_TRUE(a.wav == b.wav);
}

TEST(AudioRun, AnAudioFileThatCannotBeWrittenIsAUsageError) {
  AudioProgdir data;
  TempDir dir;
  RunOptions o;
  o.progdir = data.dir.path();
  o.audio_out = dir.file("no/such/dir/out.wav");
  RunResult r = run_zorna(dir, script(0), o);
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("cannot write audio file '" + o.audio_out + "'"), std::string::npos) << r.err;
  EXPECT_TRUE(r.out.empty());
}

TEST(AudioRun, SoundChoices) {
  struct Case {
    int sound_entry;
    bool without_sound_files;
    bool music;
    const char* sounds_line;  // start-up's line for the sounds, or "" for none
  };
  const Case cases[] = {
      {1, true, true, ""},                                   // music only: sound files are not read
      {2, false, false, "load sounds over ahi...ok!"},       // effects only: no tune
      {3, true, false, ""},                                  // no sound at all
  };
  void (*no_sound_files)(const AudioProgdir&) = [](const AudioProgdir& d) {
    d.put("sounds/click.raw", nullptr);
    d.put("sounds/flip_page.raw", nullptr);
  };
  for (const Case& c : cases) {
    MagazineRun run(script(0, c.sound_entry), "", c.without_sound_files ? no_sound_files : nullptr);
    ASSERT_EQ(run.result.status, 0) << c.sound_entry;
    EXPECT_EQ(run.result.trace_of("music").size(), c.music ? 2u : 0u) << c.sound_entry;
    EXPECT_EQ(run.printed("open ptplay.library (ahi) ...ok!"), c.music) << c.sound_entry;
    if (*c.sounds_line) {
      EXPECT_TRUE(run.printed(c.sounds_line)) << c.sound_entry;
    }
    EXPECT_EQ(run.result.out.find("load sounds") == std::string::npos, !*c.sounds_line) << c.sound_entry;
    if (!c.music && run.result.trace_of("sound").empty()) {
      EXPECT_EQ(sounding_frames(run.wav), 0u) << c.sound_entry;
    }
  }
}

TEST(AudioRun, AMissingSoundFileEndsTheStart) {
  MagazineRun run(script(0), "", [](const AudioProgdir& d) { d.put("sounds/click.raw", nullptr); });
  EXPECT_EQ(run.result.status, 0);
  ASSERT_FALSE(run.result.out_lines().empty());
  EXPECT_EQ(run.result.out_lines().back(), "load sounds over ahi...can't open sound file");
  EXPECT_TRUE(run.result.trace_of("music").empty());
}

TEST(AudioRun, StartUpFailures) {
  const char* kStartFailed = "some think going wrong whyle trying to crate mod_player process!";
  struct Case {
    const char* what;
    const char* faults;
    void (*prepare)(const AudioProgdir&);
    std::vector<std::string> lines;  // in this order, one after the other
    bool runs_on;                    // the magazine runs to its quit, silently
  };
  const Case cases[] = {
      {"missing module", "",
       [](const AudioProgdir& d) { d.put("music/01-glasswork_by_tormund.mod", nullptr); },
       {"can't open module", kStartFailed, "can't play module", "Closing down..."},
       false},
      {"not a module", "",
       [](const AudioProgdir& d) {
         const std::vector<uint8_t> text(2500, 'a');
         d.put("music/01-glasswork_by_tormund.mod", &text);
       },
       {"this module suck!", kStartFailed, "can't play module", "Closing down..."},
       false},
      {"no process", "process", nullptr, {kStartFailed, "can't play module", "Closing down..."}, false},
      // The tune's process reports it first; every click's process then
      // reports it again.
      {"no audio device", "ahi-device", nullptr,
       {"all textures upload to the video memory!", "Unable to open ahi.device/0 version 4",
        "Unable to open ahi.device/0 version 4"},
       true},
  };
  for (const Case& c : cases) {
    MagazineRun run(script(0), c.faults, c.prepare);
    EXPECT_EQ(run.result.status, 0) << c.what;
    const auto out = run.result.out_lines();
    auto at = std::find(out.begin(), out.end(), c.lines[0]);
    ASSERT_NE(at, out.end()) << c.what << "\n" << run.result.out;
    EXPECT_TRUE(std::equal(c.lines.begin(), c.lines.end(), at, std::min(out.end(), at + c.lines.size())))
        << c.what << "\n" << run.result.out;
    EXPECT_EQ(run.result.trace_of("music").size(), c.runs_on ? 2u : 0u) << c.what;
    EXPECT_EQ(run.result.trace_of("present").size() > 200, c.runs_on) << c.what;
    EXPECT_EQ(sounding_frames(run.wav), 0u) << c.what;
  }
}

}  // namespace
}  // namespace zorna::test

// The module player: starting and stopping, the two linked buffers in
// flight, the stop's latency, the captured tune against the renderer, and
// every failure of the start and of the player process.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/app.h"
#include "audio/audio.h"
#include "platform/clock.h"
#include "platform/exec.h"
#include "platform/trace.h"
#include "support/audio_fixture.h"

namespace zorna::test {
namespace {

const std::string kTune = tune_path(1);

// Looks for the prefix at position 0 of a captured line, not anywhere within it. Callers switch
// capturing on first with capture_trace(true).
bool traced(const std::string& prefix) {
  for (const std::string& line : platform::captured_trace())
    if (line.rfind(prefix, 0) == 0) return true;
  return false;
}

TEST(ModulePlayer, StartsAndStopsFiveHundredTimes) {
  AudioSession session(kAudioFormats[0]);
  for (int k = 0; k < 500; ++k) {
    // The format repeats every 3 rounds and the delay every 5, so the 500 rounds go through all 15
    // pairings, each at least 33 times.
    const AudioFormat& f = kAudioFormats[k % 3];
    // Two tables share a name: the unqualified one is the tests' own, and its cycle_entry is an
    // index into the program's.
    set_audio_format(zorna::kAudioFormats[f.cycle_entry]);
    ASSERT_EQ(play_any_module(kTune.c_str()), 1) << k;
    ASSERT_TRUE(tune_playing());
    Delay(k % 5);  // 0: stopped before the first block has played
    stop_any_module();
    // After each stop the flag, the module buffer and the process count must be back at rest, or
    // the next round would start on leftovers.
    ASSERT_EQ(player_done.load(), 0) << k;
    ASSERT_FALSE(tune_playing());
    ASSERT_EQ(modbuf, nullptr);
    ASSERT_EQ(platform::running_processes(), 0) << k;
  }
}

TEST(ModulePlayer, StopTakesAtMostTwoBuffers) {
  for (const AudioFormat& f : kAudioFormats) {
    AudioSession session(f);
    // Rounded up because the clock is read in whole ticks: a block of 3.7 ticks would allow 8.
    const int limit = static_cast<int>(std::ceil(2 * f.block_ticks()));
    // Waits of 0 to 7 ticks move the stop to different points within the buffers.
    for (int wait = 0; wait < 8; ++wait) {
      ASSERT_EQ(play_any_module(kTune.c_str()), 1);
      Delay(wait);
      const int64_t from = platform::now_ticks();
      stop_any_module();
      EXPECT_LE(platform::now_ticks() - from, limit) << f.choice << " after " << wait << " ticks";
    }
  }
}

TEST(ModulePlayer, KeepsTwoLinkedBuffersInFlight) {
  for (const AudioFormat& f : kAudioFormats) {
    AudioSession session(f);
    // In place before the tune starts, so that it records the very first writes. It holds requests
    // until the test completes them, which puts the order of events in the test's hands.
    SpyDevice spy;
    ASSERT_EQ(play_any_module(kTune.c_str()), 1);
    EXPECT_EQ(process_priority(player), 1);
    // Four blocks rendered in one go. size_of_block counts frames and the product below is a
    // block's length in bytes, so block(3) ends at the last byte.
    const std::vector<uint8_t> blocks = straight_render(session.data().module, f, 4 * f.size_of_block);
    const size_t bytes = static_cast<size_t>(f.size_of_block) * f.num_of_blocks;
    auto block = [&](int n) {
      return std::vector<uint8_t>(blocks.begin() + n * bytes, blocks.begin() + (n + 1) * bytes);
    };
    // Both buffers are already queued when play_any_module returns; no yield is needed before
    // looking.
    ASSERT_EQ(spy.writes.size(), 2u) << f.choice;
    AHIRequest* first = spy.writes[0].request;
    AHIRequest* second = spy.writes[1].request;
    EXPECT_NE(first, second);
    for (const SpyDevice::Write& w : spy.writes) {
      EXPECT_EQ(w.length, bytes) << f.choice;
      EXPECT_EQ(w.frequency, static_cast<uint32_t>(f.freq));
      EXPECT_EQ(w.sample_type, static_cast<uint32_t>(f.ahi_type));
      EXPECT_EQ(w.volume, 0x10000);
      EXPECT_EQ(w.position, 0x8000);
      EXPECT_EQ(w.pri, 0);
    }
    EXPECT_EQ(spy.writes[0].link, nullptr);
    EXPECT_EQ(spy.writes[1].link, first);
    EXPECT_EQ(spy.writes[0].data, block(0));
    EXPECT_EQ(spy.writes[1].data, block(1));

    // Each buffer, once played, comes back with the next block but one,
    // linked behind the other buffer.
    spy.complete(first);
    // The player is a process of its own, so it has to be given a turn before its answer to the
    // completed request shows up among the writes.
    platform::yield_to_processes();
    ASSERT_EQ(spy.writes.size(), 3u);
    EXPECT_EQ(spy.writes[2].request, first);
    EXPECT_EQ(spy.writes[2].link, second);
    EXPECT_EQ(spy.writes[2].data, block(2));
    spy.complete(second);
    platform::yield_to_processes();
    ASSERT_EQ(spy.writes.size(), 4u);
    EXPECT_EQ(spy.writes[3].request, second);
    EXPECT_EQ(spy.writes[3].link, first);
    EXPECT_EQ(spy.writes[3].data, block(3));

    stop_any_module();  // both are aborted
    // Nothing stays with the device after the stop, and the aborted buffers are not filled and
    // sent again.
    EXPECT_TRUE(spy.held.empty());
    EXPECT_EQ(spy.writes.size(), 4u);
  }
}

TEST(ModulePlayer, CapturedTuneIsTheRenderedTuneWithoutSeams) {
  for (const AudioFormat& f : kAudioFormats) {
    const int ticks = 120;
    AudioSession session(f);
    ASSERT_EQ(play_any_module(kTune.c_str()), 1);  // at tick 0: the file starts with it
    Delay(ticks);
    stop_any_module();
    const std::vector<int16_t> captured = session.finish();

    // Whole seconds rounded up past the playing time: 120 / 50 + 1 is 3 seconds for the 2.4 that
    // are played, so the reference outlasts the capture.
    const int32_t frames = f.freq * (ticks / 50 + 1);
    const std::vector<uint8_t> straight = straight_render(session.data().module, f, frames);
    const std::vector<int16_t> expected = play_alone(straight, f.ahi_type, f.freq);
    // At 960 output frames per tick, 118 ticks make 113280 frames. The last two ticks are left out
    // because the stop cuts into the capture there.
    const size_t compare = (ticks - 2) * 960;
    ASSERT_GE(captured.size(), 2 * compare);
    ASSERT_GE(expected.size(), 2 * compare);
    int worst = 0;
    size_t worst_at = 0;
    double energy = 0;
    for (size_t k = 0; k < 2 * compare; ++k) {
      int d = std::abs(captured[k] - expected[k]);
      if (d > worst) worst = d, worst_at = k / 2;
      energy += static_cast<double>(captured[k]) * captured[k];
    }
    // The message turns the output frame back into a block number: frame 96000 at 22050 Hz is
    // source frame 44100, which is then divided by the block size.
    EXPECT_LE(worst, 1) << f.choice << ": frame " << worst_at << " (block "
                        << worst_at * f.freq / 48000 / f.size_of_block << ")";
    // Two silent recordings would match perfectly, so the capture must also have an RMS level
    // above 1000.
    EXPECT_GT(std::sqrt(energy / (2 * compare)), 1000) << f.choice << ": the tune is heard";
  }
}

TEST(ModulePlayer, FailuresPrintTheirLines) {
  struct Case {
    const char* what;
    // The number after alloc: picks which allocation fails, and the cases show their order: the
    // module, the second request, then the two buffers.
    const char* faults;
    const char* file;  // what the tune's file holds: "module", "text", "short" or "" for none
    const char* lines;
    // 1 means the player process was started, even if it then fails by itself; 0 means the start
    // itself failed.
    int16_t result;
  };
  // Expected after the specific line whenever the result is 0. The comparison is exact, so the
  // spelling here must match what the program prints.
  const char* kStartFailed = "some think going wrong whyle trying to crate mod_player process!\n";
  const Case cases[] = {
      {"missing file", "", "", "can't open module\n", 0},
      {"not a module", "", "text", "this module suck!\n", 0},
      {"shorter than the test", "", "short", "this module suck!\n", 0},
      {"no memory for the module", "alloc:1", "module", "can't malloc for module\n", 0},
      {"no process", "process", "module", "", 0},
      {"no device", "ahi-device", "module", "Unable to open ahi.device/0 version 4\n", 1},
      {"no second request", "alloc:2", "module", "can't do AllocMem for AHIiocopu\n", 1},
      {"no first buffer", "alloc:3", "module", "sorry, can't malloc for ahi_buf1\n", 1},
      {"no second buffer", "alloc:4", "module", "sorry, can't malloc for ahi_buf2\n", 1},
  };
  for (const Case& c : cases) {
    AudioSession session(kAudioFormats[1], c.faults);
    platform::capture_trace(true);
    const std::string file = c.file;
    const std::vector<uint8_t> text(3000, 'z'), tiny(10, 1);
    // A null entry takes the tune away, which is how the missing file is made.
    session.data().put("music/01-glasswork_by_tormund.mod",
                       file == "module" ? &session.data().module : file == "text" ? &text
                                                               : file == "short"  ? &tiny
                                                                                  : nullptr);
    testing::internal::CaptureStdout();
    const int16_t result = play_any_module(kTune.c_str());
    // Text still in the stdio buffer has to reach the capture before it is read.
    std::fflush(stdout);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(result, c.result) << c.what;
    EXPECT_EQ(out, std::string(c.lines) + (c.result ? "" : kStartFailed)) << c.what;
    // A tune whose player process has failed still counts as playing until it is stopped, so the
    // caller's state does not depend on the device.
    EXPECT_EQ(tune_playing(), c.result == 1) << c.what;
    EXPECT_EQ(traced("music start file=" + kTune + " "), c.result == 1) << c.what;
    if (c.result == 0) {
      EXPECT_EQ(modbuf, nullptr) << c.what;
    }
    // Leaves 20 ticks in which a tune that wrongly plays would show up in the recording checked
    // below.
    Delay(20);
    // The player's own failures only mean silence: the tune stops as ever.
    stop_any_module();
    EXPECT_EQ(traced("music stop "), c.result == 1) << c.what;
    EXPECT_FALSE(tune_playing());
    EXPECT_EQ(player_done.load(), 0);
    EXPECT_EQ(sounding_frames(session.finish()), 0u) << c.what;
  }
}

TEST(ModulePlayer, MusicOffStartsNothing) {
  AudioSession session(kAudioFormats[0]);
  platform::capture_trace(true);
  ahi = 0;
  ahi_fx_only = 1;
  // With the file gone, any attempt to load it would print a line, so the empty output shows that
  // the start returns 1 without touching the module.
  session.data().put("music/01-glasswork_by_tormund.mod", nullptr);
  testing::internal::CaptureStdout();
  EXPECT_EQ(play_any_module(kTune.c_str()), 1);
  stop_any_module();
  std::fflush(stdout);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_FALSE(tune_playing());
  EXPECT_FALSE(traced("music"));
}

}  // namespace
}  // namespace zorna::test

// Sound effects: loading, the request each sound process plays, its
// length, sounds heard together, and the failures that only mean silence.
#include <gtest/gtest.h>

#include <string>

#include "app/app.h"
#include "audio/audio.h"
#include "platform/clock.h"
#include "platform/exec.h"
#include "platform/base/fault.h"
#include "platform/memory.h"
#include "platform/trace.h"
#include "support/audio_fixture.h"

namespace zorna::test {
namespace {

// These are the paths given to load_sound; the session's put takes the same two files by their
// path below data/.
const char* const kClick = "PROGDIR:data/sounds/click.raw";
const char* const kFlip = "PROGDIR:data/sounds/flip_page.raw";

// A session with the two slots loaded from the given sounds.
struct SoundSession {
  // Declared first, so it is built before the files are put into it and outlives the destructor
  // body that frees the slots.
  AudioSession session{kAudioFormats[0]};
  std::vector<uint8_t> click, flip;
  // Both files must be in the session's data before load_sound reads them into slots 0 and 1.
  SoundSession(std::vector<uint8_t> c, std::vector<uint8_t> f) : click(std::move(c)), flip(std::move(f)) {
    ahi = 0;
    ahi_fx_only = 1;
    session.data().put("sounds/click.raw", &click);
    session.data().put("sounds/flip_page.raw", &flip);
    load_sound(kClick, 0);
    load_sound(kFlip, 1);
  }
  // The slots are globals, so they are emptied here; otherwise the next test would find a freed
  // pointer and an old size.
  ~SoundSession() {
    for (int slot = 0; slot < 2; ++slot) {
      mem_free(snd_buffer[slot]);
      snd_buffer[slot] = nullptr;
      sound_file_size[slot] = 0;
    }
  }
};

TEST(SoundEffects, LoadsEachFileWhole) {
  SoundSession s(square_wave(800, 5, 40), square_wave(3000, 15, 20));
  // The sizes are asserted first because the comparisons below read that many bytes straight from
  // the buffers.
  ASSERT_EQ(sound_file_size[0], 800);
  ASSERT_EQ(sound_file_size[1], 3000);
  EXPECT_EQ(std::vector<uint8_t>(snd_buffer[0], snd_buffer[0] + 800), s.click);
  EXPECT_EQ(std::vector<uint8_t>(snd_buffer[1], snd_buffer[1] + 3000), s.flip);
}

TEST(SoundEffects, EachSoundIsOneWriteOfItsSlot) {
  // A fresh session for each slot: both rounds expect the clock to start at tick 0.
  for (int slot : {0, 1}) {
    SoundSession s(square_wave(800, 5, 40), square_wave(3000, 15, 20));
    SpyDevice spy;
    platform::capture_trace(true);
    play_sound(slot);
    // play_sound returns after its 10 ticks; the sound may still play.
    EXPECT_EQ(platform::now_ticks(), 10);
    const auto trace = platform::captured_trace();
    ASSERT_GE(trace.size(), 2u);
    EXPECT_EQ(trace[0], "sound slot=" + std::to_string(slot) + " tick=0");
    EXPECT_EQ(trace[1], "delay n=10 tick=10");
    // The spy keeps the request open, so the sound's process is still waiting when its priority
    // and the process count are checked.
    ASSERT_EQ(spy.writes.size(), 1u);
    const SpyDevice::Write& w = spy.writes[0];
    EXPECT_EQ(w.data, slot == 0 ? s.click : s.flip);
    // The rate is 8000 one-byte mono samples a second. Volume and position are 16.16 fixed point:
    // 0x10000 is 1.0, full volume, and 0x8000 is 0.5, the centre. A null link means the request is
    // not chained to another.
    EXPECT_EQ(w.frequency, 8000u);
    EXPECT_EQ(w.sample_type, AHIST_M8S);
    EXPECT_EQ(w.volume, 0x10000);
    EXPECT_EQ(w.position, 0x8000);
    EXPECT_EQ(w.link, nullptr);
    EXPECT_EQ(w.pri, 127);
    EXPECT_EQ(process_priority(sound_player), 1);
    EXPECT_EQ(platform::running_processes(), 1);
    // Completing the request is not enough by itself: the process has to be given a turn before it
    // can end.
    spy.complete(w.request);
    platform::yield_to_processes();
    EXPECT_EQ(platform::running_processes(), 0) << "the process ends with its sound";
  }
}

TEST(SoundEffects, EightThousandBytesPlayForOneSecond) {
  SoundSession s(square_wave(8000, 8, 50), square_wave(100, 5, 20));
  play_sound(0);
  // The sound needs 50 ticks, and play_sound's 10 plus these 60 leave room for its process to end.
  // At 960 frames a tick, 50 ticks make the 48000 frames expected below.
  Delay(60);
  EXPECT_EQ(platform::running_processes(), 0);
  EXPECT_NEAR(static_cast<double>(sounding_frames(s.session.finish())), 48000, 100);
}

TEST(SoundEffects, SoundsStartedWhileOthersPlayAreHeardTogether) {
  // The page flip lasts 0.5 s; a click 0.2 s later (the wait of play_sound)
  // mixes with it and neither is cut short.
  SoundSession s(square_wave(1600, 6, 40), square_wave(4000, 20, 30));
  play_sound(1);
  play_sound(0);
  // The flip covers ticks 0 to 25 and the click 10 to 20; the two calls and this delay reach tick
  // 60, past both.
  Delay(40);
  const std::vector<int16_t> out = s.session.finish();
  const std::vector<int16_t> flip = play_alone(s.flip, AHIST_M8S, 8000);
  const std::vector<int16_t> click = play_alone(s.click, AHIST_M8S, 8000);
  // An index into interleaved stereo samples: 2 channels x 10 ticks x 960 frames = 19200.
  const size_t offset = 2 * 10 * 960;
  ASSERT_GE(out.size(), flip.size());
  for (size_t k = 0; k < flip.size(); ++k) {
    // Before the offset and after the click's end the flip must stand alone; between them the two
    // samples add up.
    int want = flip[k] + (k >= offset && k - offset < click.size() ? click[k - offset] : 0);
    ASSERT_NEAR(out[k], want, 1) << "frame " << k / 2;
  }
}

TEST(SoundEffects, FailuresOnlyMeanSilence) {
  struct Case {
    const char* faults;
    const char* line;
  };
  for (const Case& c : {Case{"ahi-device", "Unable to open ahi.device/0 version 4\n"}, Case{"process", ""}}) {
    SoundSession s(square_wave(800, 5, 40), square_wave(800, 5, 40));
    // Set after the session has loaded its sounds, so that only play_sound meets the fault.
    platform::parse_faults(c.faults, nullptr);
    testing::internal::CaptureStdout();
    play_sound(0);
    std::fflush(stdout);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.line) << c.faults;
    // The caller waits its 10 ticks even when no sound can start, so a failure does not change the
    // program's timing.
    EXPECT_EQ(platform::now_ticks(), 10) << c.faults;
    EXPECT_EQ(platform::running_processes(), 0) << c.faults;
    EXPECT_EQ(sounding_frames(s.session.finish()), 0u) << c.faults;
  }
}

}  // namespace
}  // namespace zorna::test

// The audio device's mixer: resampling quality, requests linked without a
// seam, overlapping sounds, aborts and balance.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/audio_device/mixer.h"
#include "support/audio_fixture.h"

namespace zorna::platform {
namespace {

// Sample data and the request that plays it.
struct Sound {
  // The request keeps a raw pointer into this vector, so the vector must not be resized and has to
  // live as long as a mixer holds the request. A copied Sound would still point into the
  // original's bytes.
  std::vector<uint8_t> bytes;
  AHIRequest request;
  // The data is moved in before io_Data is taken, so the pointer refers to the final buffer.
  // Volume, position and link keep whatever AHIRequest starts with; tests that need others set
  // them afterwards.
  Sound(std::vector<uint8_t> data, uint32_t type, uint32_t frequency) : bytes(std::move(data)) {
    request.io_Command = CMD_WRITE;
    request.io_Data = bytes.data();
    request.io_Length = static_cast<uint32_t>(bytes.size());
    request.ahir_Type = type;
    request.ahir_Frequency = frequency;
  }
};

std::vector<uint8_t> pcm16(const std::vector<double>& samples) {
  std::vector<uint8_t> b(samples.size() * 2);
  for (size_t k = 0; k < samples.size(); ++k) {
    // Samples must lie within -1 to 1, which maps to -32767 to 32767 and cannot overflow. Halves
    // round away from zero: 0.5 gives 16383.5 and so 16384, the level the balance test expects.
    auto v = static_cast<int16_t>(std::lround(samples[k] * 32767));
    std::memcpy(&b[2 * k], &v, 2);
  }
  return b;
}

std::vector<uint8_t> pcm8(const std::vector<double>& samples) {
  // Signed 8-bit samples kept in unsigned bytes: -0.5 becomes -63.5, rounds to -64 and is stored
  // as 192. Readers must cast back to int8_t before doing arithmetic.
  std::vector<uint8_t> b(samples.size());
  for (size_t k = 0; k < samples.size(); ++k)
    b[k] = static_cast<uint8_t>(static_cast<int8_t>(std::lround(samples[k] * 127)));
  return b;
}

std::vector<double> sine(double hz, double rate, size_t n, double amplitude = 0.5) {
  std::vector<double> s(n);
  // Sample k stands for the time k / rate, so the same hz at two rates describes one wave: sample
  // 8 at 8000 and sample 48 at 48000 are both 1 ms in. That lets a resampled result be compared
  // with a sine made directly at the mixing rate.
  for (size_t k = 0; k < n; ++k) s[k] = amplitude * std::sin(2 * M_PI * hz * k / rate);
  return s;
}

// A test signal with every frequency a tune has: three sines and a little
// noise, different on the two channels.
std::vector<double> busy_signal(size_t n, int channels) {
  std::vector<double> s(n * channels);
  uint32_t seed = 12345;
  for (size_t k = 0; k < n; ++k)
    for (int c = 0; c < channels; ++c) {
      // The generator starts from a fixed seed and wraps as unsigned arithmetic does, so a given
      // length and channel count yields the same signal on each run. It steps once per sample,
      // which keeps the noise of the two channels apart.
      seed = seed * 1664525u + 1013904223u;
      // The noise term stays within 0.05 either way, so the sum never passes 0.3 + 0.2 + 0.05 =
      // 0.55 and the PCM conversions have room to spare.
      s[k * channels + c] = 0.3 * std::sin(0.05 * k * (c + 1)) + 0.2 * std::sin(0.9 * k) +
                            0.1 * ((seed >> 8) / 16777216.0 - 0.5);
    }
  return s;
}

// Compares the left channel of interleaved stereo output with a mono ideal over frames from to to
// - 1. Leaving out both ends keeps the filter's start and tail from counting as noise. An exact
// match divides by zero noise and gives infinity, which still passes a lower bound.
double snr_db(const std::vector<int16_t>& out, const std::vector<double>& ideal, size_t from, size_t to) {
  double signal = 0, noise = 0;
  for (size_t n = from; n < to; ++n) {
    double want = ideal[n] * 32767;
    signal += want * want;
    double e = out[2 * n] - want;
    noise += e * e;
  }
  return 10 * std::log10(signal / noise);
}

std::vector<int16_t> solo(const std::vector<uint8_t>& bytes, uint32_t type, uint32_t rate) {
  return test::play_alone(bytes, type, rate);
}

size_t frames(const std::vector<int16_t>& out) { return out.size() / 2; }

TEST(AudioMixer, ResamplesSinesCleanly) {
  // 1 kHz from each source rate, against the ideal sine at 48 kHz.
  for (uint32_t rate : {8000u, 11025u, 22050u, 32000u, 44100u}) {
    // The source holds rate samples, one second whatever the rate, so about 48000 frames should
    // come out.
    std::vector<int16_t> out = solo(pcm16(sine(1000, rate, rate)), AHIST_M16S, rate);
    ASSERT_GE(frames(out), 47000u) << rate;
    // At amplitude 0.5 the sine has an RMS of about 11585, so 70 dB allows an RMS error of roughly
    // 3.7 sample steps.
    EXPECT_GT(snr_db(out, sine(1000, kMixRate, kMixRate), 200, 47000), 70) << rate;
  }
}

TEST(AudioMixer, SameRateIsExact) {
  struct Case {
    uint32_t type;
    int channels;
    bool eight_bit;
  };
  for (const Case c : {Case{AHIST_M16S, 1, false}, Case{AHIST_S16S, 2, false}, Case{AHIST_M8S, 1, true},
                       Case{AHIST_S8S, 2, true}}) {
    std::vector<double> signal = busy_signal(5000, c.channels);
    std::vector<uint8_t> bytes = c.eight_bit ? pcm8(signal) : pcm16(signal);
    std::vector<int16_t> out = solo(bytes, c.type, kMixRate);
    ASSERT_GE(frames(out), 5000u);
    for (size_t n = 0; n < 5000; ++n) {
      for (int ch = 0; ch < 2; ++ch) {
        // Index of a sample, not of a byte. Mono feeds both output channels from sample n; in
        // stereo, frame 3 of channel 1 is sample 7.
        const size_t at = n * c.channels + (c.channels == 2 ? ch : 0);
        int16_t want;
        if (c.eight_bit) {
          // Eight-bit input is widened by a plain factor of 256, so -64 has to come out as exactly
          // -16384.
          want = static_cast<int16_t>(static_cast<int8_t>(bytes[at]) * 256);
        } else {
          std::memcpy(&want, &bytes[2 * at], 2);
        }
        ASSERT_EQ(out[2 * n + ch], want) << "type " << c.type << " frame " << n << " channel " << ch;
      }
    }
    for (size_t n = 5000; n < frames(out); ++n) ASSERT_EQ(out[2 * n], 0);
  }
}

TEST(AudioMixer, LinkedRequestsPlayWithoutASeam) {
  // A signal played as one request, and cut into pieces that are queued two
  // at a time, each linked to the one before, as the player does.
  struct Case {
    uint32_t rate, type;
    int channels;
    bool eight_bit;
  };
  const Case cases[] = {{8000, AHIST_M8S, 1, true},    {11025, AHIST_M8S, 1, true},
                        {22050, AHIST_M16S, 1, false}, {48000, AHIST_S16S, 2, false},
                        {22050, AHIST_S16S, 2, false}, {44100, AHIST_M16S, 1, false}};
  for (const Case& c : cases) {
    const size_t total = 40000;
    std::vector<double> signal = busy_signal(total, c.channels);
    std::vector<uint8_t> bytes = c.eight_bit ? pcm8(signal) : pcm16(signal);
    const std::vector<int16_t> whole = solo(bytes, c.type, c.rate);

    // Bytes per frame: 1 for 8-bit mono, 2 for 16-bit mono, 4 for 16-bit stereo. Cutting at
    // multiples of it never splits a sample or a stereo pair.
    const size_t frame = bytes.size() / total;
    std::vector<std::unique_ptr<Sound>> pieces;
    for (size_t at = 0, k = 0; at < total; ++k) {
      // The lengths run 2000, 2397, 2794, 3191, 2088 and so on, so the joins fall at varied
      // positions between output frames. The last piece takes what is left.
      size_t n = std::min(total - at, 2000 + (k * 397) % 1500);
      std::vector<uint8_t> part(bytes.begin() + at * frame, bytes.begin() + (at + n) * frame);
      // Held by pointer because links and the mixer refer to the requests by address, which must
      // survive the vector's growth.
      pieces.push_back(std::make_unique<Sound>(part, c.type, c.rate));
      at += n;
    }
    AudioMixer mixer;
    size_t sent = 0;
    // Queues the next piece behind its predecessor, or does nothing once they have run out. The
    // link is set before play is called; the first piece has none.
    auto send = [&] {
      if (sent == pieces.size()) return;
      pieces[sent]->request.ahir_Link = sent ? &pieces[sent - 1]->request : nullptr;
      mixer.play(&pieces[sent++]->request);
    };
    send();
    send();
    std::vector<int16_t> chained, piece(2 * 960);
    std::vector<AHIRequest*> finished;
    // A new piece goes in for each one that finishes, which keeps two queued until the supply
    // ends. A full piece has at least 2000 frames, more than one 960-frame mix uses up even at
    // 48000, so a successor is waiting at each join.
    while (!mixer.idle()) {
      const size_t before = finished.size();
      mixer.mix(piece.data(), 960, &finished);
      chained.insert(chained.end(), piece.begin(), piece.end());
      for (size_t k = before; k < finished.size(); ++k) {
        EXPECT_EQ(finished[k], &pieces[k]->request) << "pieces end in order";
        send();
      }
    }
    EXPECT_EQ(finished.size(), pieces.size());
    ASSERT_EQ(chained.size(), whole.size()) << c.rate;
    // The full size means no difference was found. The index counts samples, so halving it gives
    // the frame to report.
    size_t first_difference = whole.size();
    for (size_t k = 0; k < whole.size() && first_difference == whole.size(); ++k)
      if (chained[k] != whole[k]) first_difference = k;
    EXPECT_EQ(first_difference, whole.size()) << "rate " << c.rate << " type " << c.type << ": frame "
                                               << first_difference / 2;
  }
}

TEST(AudioMixer, OverlappingSoundsAreBothHeardInFull) {
  // Two clicks 0.05 s apart: the output is the sum of each played alone.
  std::vector<uint8_t> a = pcm8(sine(440, 8000, 4000, 0.4));
  std::vector<uint8_t> b = pcm8(sine(700, 8000, 4000, 0.4));
  const std::vector<int16_t> solo_a = solo(a, AHIST_M8S, 8000);
  const std::vector<int16_t> solo_b = solo(b, AHIST_M8S, 8000);
  const size_t gap = kMixRate / 20;

  Sound sa(a, AHIST_M8S, 8000), sb(b, AHIST_M8S, 8000);
  AudioMixer mixer;
  std::vector<int16_t> out(2 * gap);
  std::vector<AHIRequest*> finished;
  // The second sound is queued after exactly 2400 frames have been mixed, so it must start at
  // frame 2400, in the middle of the first.
  mixer.play(&sa.request);
  mixer.mix(out.data(), static_cast<int>(gap), &finished);
  mixer.play(&sb.request);
  std::vector<int16_t> rest = test::mix_until_idle(mixer, 10 * kMixRate, &finished);
  out.insert(out.end(), rest.begin(), rest.end());
  EXPECT_EQ(finished.size(), 2u);

  ASSERT_GE(out.size(), 2 * gap + solo_b.size());
  for (size_t k = 0; k < 2 * gap + solo_b.size(); ++k) {
    // Summed as int. Each peak is at most 51 * 256 = 13056, so two together reach 26112 and no
    // clipping enters the comparison; the tolerance of 1 covers rounding.
    int want = (k < solo_a.size() ? solo_a[k] : 0) + (k >= 2 * gap ? solo_b[k - 2 * gap] : 0);
    ASSERT_NEAR(out[k], want, 1) << "frame " << k / 2;
  }
  // Each lasts its full half second.
  EXPECT_NEAR(static_cast<double>(test::sounding_frames(solo_a)), 0.5 * kMixRate, 100);
  EXPECT_NEAR(static_cast<double>(test::sounding_frames(solo_b)), 0.5 * kMixRate, 100);
}

TEST(AudioMixer, AbortTakesARequestOutAndMovesUpWhatFollows) {
  std::vector<uint8_t> long_one = pcm16(sine(300, 22050, 22050));
  std::vector<uint8_t> next = pcm16(busy_signal(6000, 1));
  const std::vector<int16_t> solo_next = solo(next, AHIST_M16S, 22050);

  // The playing request: the one linked behind it starts at once.
  {
    Sound a(long_one, AHIST_M16S, 22050), b(next, AHIST_M16S, 22050);
    b.request.ahir_Link = &a.request;
    AudioMixer mixer;
    mixer.play(&a.request);
    mixer.play(&b.request);
    std::vector<int16_t> head(2 * 4800);  // 0.1 s: 2205 input frames, at phase 0 again
    std::vector<AHIRequest*> finished;
    mixer.mix(head.data(), 4800, &finished);
    EXPECT_TRUE(mixer.remove(&a.request));
    // io_Actual counts bytes, hence two for each of the 2205 frames already consumed.
    EXPECT_EQ(a.request.io_Actual, 2205u * 2);
    // A request that has been taken out is no longer found.
    EXPECT_FALSE(mixer.remove(&a.request));
    std::vector<int16_t> rest = test::mix_until_idle(mixer, kMixRate, &finished);
    // The aborted request is not reported as finished; the follower alone is.
    ASSERT_EQ(finished.size(), 1u);
    EXPECT_EQ(finished[0], &b.request);
    ASSERT_EQ(rest.size(), solo_next.size());
    // Once the filter has let go of the aborted samples, the follower plays
    // exactly as it does alone.
    for (size_t k = 2 * 40; k < rest.size(); ++k) ASSERT_EQ(rest[k], solo_next[k]) << "frame " << k / 2;
  }
  // A queued request: the one after it follows the playing one directly.
  {
    Sound a(next, AHIST_M16S, 22050), b(long_one, AHIST_M16S, 22050), c(next, AHIST_M16S, 22050);
    Sound a2(next, AHIST_M16S, 22050), c2(next, AHIST_M16S, 22050);
    b.request.ahir_Link = &a.request;
    c.request.ahir_Link = &b.request;
    c2.request.ahir_Link = &a2.request;
    // Both mixers should give the same output: one loses its middle request before any mixing, the
    // other never had it. The link in c still names the removed b, so the mixer has to move c up
    // behind a by itself.
    AudioMixer with_abort, without;
    with_abort.play(&a.request);
    with_abort.play(&b.request);
    with_abort.play(&c.request);
    without.play(&a2.request);
    without.play(&c2.request);
    EXPECT_TRUE(with_abort.remove(&b.request));
    EXPECT_EQ(b.request.io_Actual, 0u);
    EXPECT_EQ(test::mix_until_idle(with_abort, 2 * kMixRate), test::mix_until_idle(without, 2 * kMixRate));
  }
}

TEST(AudioMixer, VolumeAndBalance) {
  struct Case {
    int32_t volume, position;
    double left, right;
  };
  // 0x10000 is full volume and 0x8000 the centre. Off centre, the nearer side keeps its full level
  // and the other falls in proportion: position 0x4000 leaves the left at 1 and the right at 0.5.
  const Case cases[] = {{0x10000, 0x8000, 1, 1},   {0x10000, 0, 1, 0},        {0x10000, 0x10000, 0, 1},
                        {0x8000, 0x8000, 0.5, 0.5}, {0x10000, 0x4000, 1, 0.5}, {0, 0x8000, 0, 0}};
  for (const Case& c : cases) {
    Sound s(pcm16(std::vector<double>(1000, 0.5)), AHIST_M16S, kMixRate);
    s.request.ahir_Volume = c.volume;
    s.request.ahir_Position = c.position;
    AudioMixer mixer;
    mixer.play(&s.request);
    std::vector<int16_t> out = test::mix_until_idle(mixer, kMixRate);
    // Elements 1000 and 1001 are the left and right of frame 500, halfway through the constant
    // tone and clear of its edges.
    EXPECT_NEAR(out[1000], 16384 * c.left, 1) << c.volume << "/" << c.position;
    EXPECT_NEAR(out[1001], 16384 * c.right, 1) << c.volume << "/" << c.position;
  }
}

}  // namespace
}  // namespace zorna::platform

// The limiter at the end of the mix: constructed sums that fit and that do
// not, cut into calls of any size or coming as a surprise, and the shipped
// tunes with the click played over them again and again.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "platform/audio_device/limiter.h"
#include "platform/audio_device/mixer.h"
#include "platform/base/samples.h"
#include "support/audio_fixture.h"

namespace zorna::platform {
namespace {

constexpr float kFall = 1.0f / kLookAhead;
constexpr float kSlack = 1e-6f;  // float rounding of the gain's steps

// A sum of voices, interleaved stereo, and what the limiter made of it.
struct Limited {
  std::vector<float> gains;
  std::vector<int16_t> out;
};

// Frames whose need came as a surprise: the first kLookAhead frames after
// each start.
bool after_a_start(const std::set<size_t>& starts, size_t n) {
  auto it = starts.upper_bound(n);
  return it != starts.begin() && n - *std::prev(it) < static_cast<size_t>(kLookAhead);
}

// What every output must show, given the sum x it came from (to within
// tolerance, in samples, when x is only known that well):
// - each sample is the gained sum rounded, and none is out of range;
// - the gain falls by at most 1/kLookAhead a frame (but after a start
//   that needs less at once) and rises by at most kRelease a frame;
// - wherever the gain is 1 the sample is the sum itself rounded.
void expect_clean(const std::vector<float>& x, const Limited& l, const std::set<size_t>& starts,
                  const std::string& what, double tolerance = 0) {
  const size_t frames = l.gains.size();
  ASSERT_EQ(l.out.size(), 2 * frames) << what;
  ASSERT_GE(x.size(), 2 * frames) << what;
  float before = 1;
  for (size_t n = 0; n < frames; ++n) {
    const float g = l.gains[n];
    ASSERT_LE(g, 1.0f) << what << " frame " << n;
    ASSERT_LE(g - before, Limiter::kRelease + kSlack) << what << " frame " << n;
    if (!after_a_start(starts, n)) {
      ASSERT_LE(before - g, kFall + kSlack) << what << " frame " << n;
    }
    before = g;
    for (int c = 0; c < 2; ++c) {
      const double v = static_cast<double>(x[2 * n + c]) * g * 32768;
      ASSERT_LT(v, 32767.5 + tolerance) << what << " frame " << n;
      ASSERT_GT(v, -32768.5 - tolerance) << what << " frame " << n;
      if (tolerance == 0) {
        ASSERT_EQ(l.out[2 * n + c], to_s16(x[2 * n + c] * g)) << what << " frame " << n;
      } else {
        ASSERT_NEAR(l.out[2 * n + c], v, tolerance + 0.5) << what << " frame " << n;
      }
    }
  }
}

// Whether frame n of the sum would round out of range.
bool overflows(const std::vector<float>& x, size_t n) {
  auto out = [](float v) { return v * 32768 >= 32767.5f || v * 32768 <= -32768.5f; };
  return out(x[2 * n]) || out(x[2 * n + 1]);
}

size_t overflowing(const std::vector<float>& x) {
  size_t n = 0;
  for (size_t k = 0; k < x.size() / 2; ++k) n += overflows(x, k);
  return n;
}

// The limiter over x in calls of block frames, each seeing the next
// kLookAhead frames of x (silence past its end) unless a start falls
// among them: what follows a start is not known before it.
Limited run_limiter(const std::vector<float>& x, size_t block, const std::set<size_t>& starts = {}) {
  Limiter limiter;
  Limited l;
  const size_t frames = x.size() / 2;
  std::vector<float> in;
  std::vector<int16_t> out;
  for (size_t at = 0; at < frames; at += block) {
    const size_t n = std::min(block, frames - at);
    auto next_start = starts.upper_bound(at);
    const size_t known = next_start == starts.end() ? frames : *next_start;
    in.assign(2 * (n + kLookAhead), 0.0f);
    for (size_t k = 0; k < 2 * (n + kLookAhead) && at + k / 2 < std::min(frames, known); ++k)
      in[k] = x[2 * at + k];
    out.resize(2 * n);
    limiter.run(in.data(), static_cast<int>(n), kLookAhead, out.data());
    l.out.insert(l.out.end(), out.begin(), out.end());
    l.gains.insert(l.gains.end(), limiter.gains().begin(), limiter.gains().end());
  }
  return l;
}

std::vector<float> sines(size_t frames, double amplitude, double hz, size_t from = 0, size_t to = SIZE_MAX) {
  std::vector<float> x(2 * frames, 0.0f);
  for (size_t n = from; n < std::min(frames, to); ++n) {
    x[2 * n] = static_cast<float>(amplitude * std::sin(2 * M_PI * hz * n / kMixRate));
    x[2 * n + 1] = static_cast<float>(amplitude * std::cos(2 * M_PI * hz * 1.5 * n / kMixRate));
  }
  return x;
}

std::vector<float> plus(std::vector<float> a, const std::vector<float>& b) {
  for (size_t k = 0; k < a.size(); ++k) a[k] += b[k];
  return a;
}

TEST(AudioLimiter, ConstructedSums) {
  constexpr size_t kFrames = 20000;
  struct Case {
    const char* what;
    std::vector<float> x;
    std::set<size_t> starts;  // frames where a sound starts unforeseen
  };
  std::vector<float> dc(2 * kFrames, 0.0f);
  for (size_t k = 2 * 4800; k < 2 * 9600; ++k) dc[k] = -1.9f;
  const Case cases[] = {
      {"a tune that fits", sines(kFrames, 0.999, 440), {}},
      {"a full-scale negative sample", std::vector<float>(2 * kFrames, -1.0f), {}},
      {"a loud burst over a tune", plus(sines(kFrames, 0.6, 440), sines(kFrames, 0.9, 3000, 5000, 5400)), {}},
      {"a long loud stretch, low", dc, {}},
      {"a burst that starts a call", plus(sines(kFrames, 0.6, 440), sines(kFrames, 0.9, 3000, 5760, 9000)), {5760}},
      {"two sounds at once, each a surprise",
       plus(plus(sines(kFrames, 0.5, 200), sines(kFrames, 0.7, 1000, 2880, 8000)), sines(kFrames, 0.7, 90, 3840, 7000)),
       {2880, 3840}},
  };
  for (const Case& c : cases) {
    const Limited l = run_limiter(c.x, 960, c.starts);
    expect_clean(c.x, l, c.starts, c.what);
    if (overflowing(c.x) == 0) {
      EXPECT_TRUE(std::all_of(l.gains.begin(), l.gains.end(), [](float g) { return g == 1; })) << c.what;
      continue;
    }
    // Away from the loud part the output is the plain rounded sum.
    size_t first = SIZE_MAX, last = 0;
    for (size_t n = 0; n < kFrames; ++n) {
      if (!overflows(c.x, n)) continue;
      first = std::min(first, n);
      last = n;
    }
    const float lowest = *std::min_element(l.gains.begin(), l.gains.end());
    const size_t recovered = last + static_cast<size_t>((1 - lowest) / Limiter::kRelease) + 2;
    for (size_t n = 0; n < kFrames; ++n)
      if (n + kLookAhead < first || n > recovered) {
        ASSERT_EQ(l.gains[n], 1.0f) << c.what << " frame " << n;
      }
    EXPECT_LT(lowest, 1.0f) << c.what;
    // Known ahead, the same sum gives the same output in calls of any size.
    if (c.starts.empty()) {
      for (size_t block : {1, 7, 512, 4096}) EXPECT_EQ(run_limiter(c.x, block).out, l.out) << c.what << " " << block;
    }
  }
}

// Two voices at 48000 Hz in the mixer: their sum is known exactly. The
// second starts on a call of its own, loud at once.
TEST(AudioLimiter, TheMixerLimitsLoudSums) {
  constexpr size_t kFrames = 9600;
  std::vector<int16_t> a(2 * kFrames), b(2 * kFrames);
  for (size_t k = 0; k < a.size(); ++k) {
    a[k] = static_cast<int16_t>(std::lround(26000 * std::sin(0.01 * k)));
    b[k] = static_cast<int16_t>(k % 40 < 20 ? 30000 : -30000);
  }
  auto request = [](std::vector<int16_t>& s) {
    AHIRequest r;
    r.io_Command = CMD_WRITE;
    r.io_Data = s.data();
    r.io_Length = static_cast<uint32_t>(2 * s.size());
    r.ahir_Type = AHIST_S16S;
    r.ahir_Frequency = kMixRate;
    return r;
  };
  AHIRequest ra = request(a), rb = request(b);
  AudioMixer mixer;
  mixer.play(&ra);
  Limited l;
  std::vector<int16_t> piece(2 * 960);
  std::vector<AHIRequest*> finished;
  for (int call = 0; call < 10; ++call) {
    if (call == 3) mixer.play(&rb);
    mixer.mix(piece.data(), 960, &finished);
    l.out.insert(l.out.end(), piece.begin(), piece.end());
    l.gains.insert(l.gains.end(), mixer.limiter().gains().begin(), mixer.limiter().gains().end());
  }
  std::vector<float> x(2 * kFrames);
  for (size_t k = 0; k < x.size(); ++k) {
    x[k] = 0.0f + a[k] / 32768.0f;
    if (k >= 2 * 2880) x[k] += b[k - 2 * 2880] / 32768.0f;
  }
  ASSERT_GT(overflowing(x), 1000u);
  expect_clean(x, l, {2880}, "two loud voices");
  EXPECT_TRUE(std::equal(l.out.begin(), l.out.begin() + 2 * 2880, a.begin())) << "alone, the first is exact";
}

std::vector<uint8_t> data_file(const std::string& name) {
  std::ifstream in(std::string(ZORNA_DATA) + "/" + name, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Each shipped tune for 20 s with the shipped click started every 0.26 s
// (a new sound on a call of its own, as a menu choice starts it).
TEST(AudioLimiter, ShippedTunesWithClicks) {
  const char* const kTunes[] = {"01-glasswork_by_tormund", "02-riverlight_by_ostik", "03-trialrun_by_lumo",
                                "04-joyengine_by_marvolt", "05-starwalker_by_ostik"};
  std::vector<uint8_t> click = data_file("sounds/click.raw");
  if (click.empty()) GTEST_SKIP() << "no generated data";
  const std::vector<int16_t> click_alone = test::play_alone(click, AHIST_M8S, 8000);
  constexpr int kCalls = 1000;
  constexpr int kEvery = 13;  // calls of 960 frames
  size_t overflows = 0;
  for (const char* tune : kTunes) {
    const std::vector<uint8_t> module = data_file(std::string("music/") + tune + ".mod");
    ASSERT_FALSE(module.empty()) << tune;
    std::vector<uint8_t> music = test::straight_render(module, test::kAudioFormats[0], kCalls * 960);
    AHIRequest song;
    song.io_Command = CMD_WRITE;
    song.io_Data = music.data();
    song.io_Length = static_cast<uint32_t>(music.size());
    song.ahir_Type = AHIST_S16S;
    song.ahir_Frequency = kMixRate;
    std::vector<AHIRequest> clicks(kCalls / kEvery + 1);
    AudioMixer mixer;
    mixer.play(&song);
    Limited l;
    std::set<size_t> starts;
    std::vector<float> x(2 * kCalls * 960);
    for (size_t k = 0; k < x.size(); ++k) {
      int16_t v;
      std::memcpy(&v, &music[2 * k], 2);
      x[k] = v / 32768.0f;
    }
    std::vector<int16_t> piece(2 * 960);
    std::vector<AHIRequest*> finished;
    for (int call = 0; call < kCalls; ++call) {
      if (call % kEvery == 1) {
        AHIRequest& c = clicks[call / kEvery];
        c.io_Command = CMD_WRITE;
        c.io_Data = click.data();
        c.io_Length = static_cast<uint32_t>(click.size());
        c.ahir_Type = AHIST_M8S;
        c.ahir_Frequency = 8000;
        mixer.play(&c);
        const size_t at = static_cast<size_t>(call) * 960;
        starts.insert(at);
        for (size_t k = 0; k < click_alone.size() && 2 * at + k < x.size(); ++k)
          x[2 * at + k] += click_alone[k] / 32768.0f;
      }
      mixer.mix(piece.data(), 960, &finished);
      l.out.insert(l.out.end(), piece.begin(), piece.end());
      l.gains.insert(l.gains.end(), mixer.limiter().gains().begin(), mixer.limiter().gains().end());
    }
    overflows += overflowing(x);
    // The click alone is known to half a sample.
    expect_clean(x, l, starts, tune, 0.5);
  }
  EXPECT_GT(overflows, 0u) << "the clicks never went over the top: the test shows nothing";
}

}  // namespace
}  // namespace zorna::platform

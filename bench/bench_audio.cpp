// Audio throughput on one core: the module renderer in each output format,
// the device's mixer (resampling to 48000 Hz stereo), both together as the
// player and the device run them, and the music with clicks on top.
// "realtime" is seconds of audio made per second of processing.
#include <benchmark/benchmark.h>

#include <array>
#include <vector>

#include "../tests/support/mod_file.h"
#include "platform/audio_device/mixer.h"
#include "machine.h"
#include "platform/ptplay.h"

namespace zorna {
namespace {

struct Format {
  int32_t freq, size_of_block, num_of_blocks, offset_byte, num_channels, bit_depth;
  uint32_t ahi_type;
};
const Format kFormats[] = {
    {48000, 2048, 4, 2, 2, 16, 3},  // 48000/16/S
    {22050, 1024, 2, 1, 1, 16, 1},  // 22050/16/M
    {11025, 512, 1, 0, 1, 8, 0},    // 11025/8/M
};
constexpr int kTickFrames = 960;
constexpr int kSecondTicks = 50;

// A busy tune: a note on every channel on every row.
const std::vector<uint8_t>& busy_module() {
  static const std::vector<uint8_t> mod = test::build_mod({4, 1, 3});
  return mod;
}

struct Tune {
  PtModule* module;
  const Format& f;
  explicit Tune(const Format& format) : f(format) {
    const auto& mod = busy_module();
    module = PtInit(mod.data(), static_cast<uint32_t>(mod.size()), f.freq, PtTest("", mod.data(), 1200));
  }
  ~Tune() { PtCleanup(module); }
  void render(uint8_t* buffer) {
    PtRender(module, buffer, buffer + f.offset_byte, f.num_of_blocks, f.size_of_block, 1, f.bit_depth,
             f.num_channels);
  }
};

// The player's two buffers, linked behind each other as the device plays
// them.
struct Player {
  Tune tune;
  std::array<std::vector<uint8_t>, 2> buffers;
  std::array<AHIRequest, 2> requests;
  int last = -1;
  explicit Player(const Format& f) : tune(f) {
    for (int k = 0; k < 2; ++k) {
      buffers[k].resize(static_cast<size_t>(f.size_of_block) * f.num_of_blocks);
      AHIRequest& r = requests[k];
      r.io_Command = CMD_WRITE;
      r.io_Data = buffers[k].data();
      r.io_Length = static_cast<uint32_t>(buffers[k].size());
      r.ahir_Frequency = static_cast<uint32_t>(f.freq);
      r.ahir_Type = f.ahi_type;
    }
  }
  void send(platform::AudioMixer& mixer, int k) {
    tune.render(buffers[k].data());
    requests[k].ahir_Link = last < 0 ? nullptr : &requests[last];
    mixer.play(&requests[k]);
    last = k;
  }
  void start(platform::AudioMixer& mixer) {
    send(mixer, 0);
    send(mixer, 1);
  }
  // One second of output; every buffer played comes back with a new block.
  void second(platform::AudioMixer& mixer, int16_t* out, std::vector<AHIRequest*>& finished) {
    for (int t = 0; t < kSecondTicks; ++t) {
      finished.clear();
      mixer.mix(out, kTickFrames, &finished);
      for (AHIRequest* r : finished) send(mixer, r == &requests[0] ? 0 : 1);
    }
  }
};

void set_realtime(benchmark::State& state, double audio_seconds) {
  state.counters["realtime"] = benchmark::Counter(audio_seconds, benchmark::Counter::kIsRate);
}

void BM_Render(benchmark::State& state) {
  const Format& f = kFormats[state.range(0)];
  Tune tune(f);
  std::vector<uint8_t> buffer(static_cast<size_t>(f.size_of_block) * f.num_of_blocks);
  int64_t frames = 0;
  for (auto _ : state) {
    tune.render(buffer.data());
    benchmark::DoNotOptimize(buffer.data());
    frames += f.size_of_block;
  }
  set_realtime(state, static_cast<double>(frames) / f.freq);
}

void BM_Mix(benchmark::State& state) {
  // The tune's buffers rendered once and played over and over.
  const Format& f = kFormats[state.range(0)];
  Player player(f);
  platform::AudioMixer mixer;
  std::vector<int16_t> out(2 * kTickFrames);
  std::vector<AHIRequest*> finished;
  player.start(mixer);
  int64_t seconds = 0;
  for (auto _ : state) {
    for (int t = 0; t < kSecondTicks; ++t) {
      finished.clear();
      mixer.mix(out.data(), kTickFrames, &finished);
      for (AHIRequest* r : finished) {
        const int k = r == &player.requests[0] ? 0 : 1;
        player.requests[k].ahir_Link = &player.requests[player.last];
        mixer.play(r);
        player.last = k;
      }
    }
    benchmark::DoNotOptimize(out.data());
    ++seconds;
  }
  set_realtime(state, static_cast<double>(seconds));
}

void BM_RenderAndMix(benchmark::State& state) {
  const Format& f = kFormats[state.range(0)];
  Player player(f);
  platform::AudioMixer mixer;
  std::vector<int16_t> out(2 * kTickFrames);
  std::vector<AHIRequest*> finished;
  player.start(mixer);
  int64_t seconds = 0;
  for (auto _ : state) {
    player.second(mixer, out.data(), finished);
    benchmark::DoNotOptimize(out.data());
    ++seconds;
  }
  set_realtime(state, static_cast<double>(seconds));
}

void BM_RenderAndMixWithClicks(benchmark::State& state) {
  // The tune and eight clicks of 0.1 s at 8000 Hz playing at every moment.
  const Format& f = kFormats[state.range(0)];
  Player player(f);
  platform::AudioMixer mixer;
  std::vector<int16_t> out(2 * kTickFrames);
  std::vector<AHIRequest*> finished;
  std::vector<uint8_t> click(800);
  for (size_t k = 0; k < click.size(); ++k) click[k] = static_cast<uint8_t>((k / 8) % 2 ? 60 : -60);
  std::array<AHIRequest, 8> clicks;
  for (AHIRequest& c : clicks) {
    c.io_Command = CMD_WRITE;
    c.io_Data = click.data();
    c.io_Length = static_cast<uint32_t>(click.size());
    c.ahir_Frequency = 8000;
    c.ahir_Type = AHIST_M8S;
    mixer.play(&c);
  }
  player.start(mixer);
  int64_t seconds = 0;
  for (auto _ : state) {
    for (int t = 0; t < kSecondTicks; ++t) {
      finished.clear();
      mixer.mix(out.data(), kTickFrames, &finished);
      for (AHIRequest* r : finished) {
        if (r == &player.requests[0] || r == &player.requests[1])
          player.send(mixer, r == &player.requests[0] ? 0 : 1);
        else
          mixer.play(r);
      }
    }
    benchmark::DoNotOptimize(out.data());
    ++seconds;
  }
  set_realtime(state, static_cast<double>(seconds));
}

// Arguments: 0 48000/16/S, 1 22050/16/M, 2 11025/8/M.
BENCHMARK(BM_Render)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Mix)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderAndMix)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderAndMixWithClicks)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zorna

ZORNA_BENCHMARK_MAIN()

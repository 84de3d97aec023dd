#include "support/audio_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "app/app.h"
#include "audio/audio.h"
#include "platform/base/fault.h"
#include "platform/runtime.h"
#include "support/mod_file.h"

namespace fs = std::filesystem;

namespace zorna::test {

const AudioFormat kAudioFormats[3] = {
    {"48000/16/S", 0, 48000, 2048, 4, 2, 2, 16, 3},
    {"22050/16/M", 1, 22050, 1024, 2, 1, 1, 16, 1},
    {"11025/8/M", 2, 11025, 512, 1, 0, 1, 8, 0},
};

namespace {

// Little-endian value, built from the highest byte down: 80 BB 00 00 gives 0xBB80 = 48000. The
// caller makes sure that at + bytes stays inside b.
uint32_t le(const std::vector<uint8_t>& b, size_t at, int bytes) {
  uint32_t v = 0;
  for (int k = bytes - 1; k >= 0; --k) v = v << 8 | b[at + k];
  return v;
}

}  // namespace

// Signed 8-bit samples that start on the negative half: with half_period 8, bytes 0-7 are
// -amplitude and 8-15 are +amplitude. half_period must not be 0.
std::vector<uint8_t> square_wave(size_t bytes, int half_period, int amplitude) {
  std::vector<uint8_t> s(bytes);
  for (size_t k = 0; k < bytes; ++k)
    s[k] = static_cast<uint8_t>(static_cast<int8_t>((k / half_period) % 2 ? amplitude : -amplitude));
  return s;
}

std::vector<int16_t> read_wav(const std::string& path) {
  std::vector<uint8_t> b = read_file(path);
  // The size test comes first, so the header reads below stay inside the file.
  if (b.size() < 44 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVEfmt ", 8) != 0 ||
      std::memcmp(b.data() + 36, "data", 4) != 0) {
    ADD_FAILURE() << path << " is not a WAV file";
    return {};
  }
  EXPECT_EQ(le(b, 4, 4), b.size() - 8);
  EXPECT_EQ(le(b, 20, 2), 1u);      // PCM
  EXPECT_EQ(le(b, 22, 2), 2u);      // stereo
  EXPECT_EQ(le(b, 24, 4), 48000u);  // Hz
  EXPECT_EQ(le(b, 34, 2), 16u);     // bits
  const uint32_t data = le(b, 40, 4);
  EXPECT_EQ(data, b.size() - 44);
  // Counted from the file's length, not the header's data size, so a wrong header fails the check
  // above without a read past the end.
  std::vector<int16_t> s((b.size() - 44) / 2);
  for (size_t k = 0; k < s.size(); ++k) s[k] = static_cast<int16_t>(le(b, 44 + 2 * k, 2));
  return s;
}

// k runs from 1 to 5 and is not checked.
std::string tune_path(int k) {
  static const char* const names[] = {"01-glasswork_by_tormund", "02-riverlight_by_ostik", "03-trialrun_by_lumo",
                                      "04-joyengine_by_marvolt", "05-starwalker_by_ostik"};
  return std::string("PROGDIR:data/music/") + names[k - 1] + ".mod";
}

AudioProgdir::AudioProgdir() : module(build_mod()) {
  if (fs::is_directory(data_under_test())) link_data_copy(dir.path());
  if (!fs::exists(path("data/background.rgb"))) {
    std::vector<uint8_t> background(214 * 877 + 879, 0);
    put("background.rgb", &background);
  }
  for (int k = 1; k <= 5; ++k) put(tune_path(k).substr(13), &module);
  const auto click = square_wave(800, 8, 60);  // 0.1 s
  const auto flip = square_wave(4000, 20, 50);  // 0.5 s
  put("sounds/click.raw", &click);
  put("sounds/flip_page.raw", &flip);
}

// With null bytes the file is only removed, which leaves it missing for the test.
void AudioProgdir::put(const std::string& name, const std::vector<uint8_t>* bytes) const {
  const std::string file = path("data/" + name);
  std::error_code ec;
  fs::remove(file, ec);  // a link into the generated data is replaced, not written through
  if (bytes) write_file(file, *bytes);
}

AudioSession::AudioSession(const AudioFormat& f, const std::string& faults) : wav_(data_.path("out.wav")) {
  platform::RunOptions options;
  options.progdir = data_.dir.path();
  options.audio_out = wav_;
  platform::start_headless_for_tests(options, "");
  if (!faults.empty()) platform::parse_faults(faults, nullptr);
  running_ = true;
  ahi = 1;
  // The qualifier is needed because this namespace's own kAudioFormats hides the magazine's table.
  set_audio_format(zorna::kAudioFormats[f.cycle_entry]);
}

std::vector<int16_t> AudioSession::finish() {
  // A second call skips the shutdown and just reads the file again.
  if (running_) {
    running_ = false;
    platform::stop_headless_for_tests();
    ahi = ahi_music_only = ahi_fx_only = 0;
    freq = size_of_block = num_of_blocks = offset_byte = num_channels = bit_depth = ahi_type = 0;
  }
  return read_wav(wav_);
}

std::vector<int16_t> play_alone(const std::vector<uint8_t>& bytes, uint32_t sample_type, uint32_t rate,
                                size_t max_frames) {
  AHIRequest r;
  r.io_Command = CMD_WRITE;
  r.io_Data = const_cast<uint8_t*>(bytes.data());
  r.io_Length = static_cast<uint32_t>(bytes.size());
  r.ahir_Type = sample_type;
  r.ahir_Frequency = rate;
  platform::AudioMixer mixer;
  mixer.play(&r);
  return mix_until_idle(mixer, max_frames);
}

// Mixes whole pieces of 960 stereo frames, so the result can pass max_frames: a limit of 1000 can
// give 1920. The limit also ends the loop for a sound that never goes idle.
std::vector<int16_t> mix_until_idle(platform::AudioMixer& mixer, size_t max_frames,
                                    std::vector<AHIRequest*>* finished) {
  std::vector<int16_t> out, piece(2 * 960);
  std::vector<AHIRequest*> ended;
  while (!mixer.idle() && out.size() / 2 < max_frames) {
    mixer.mix(piece.data(), 960, &ended);
    out.insert(out.end(), piece.begin(), piece.end());
  }
  if (finished) finished->insert(finished->end(), ended.begin(), ended.end());
  return out;
}

std::vector<uint8_t> straight_render(const std::vector<uint8_t>& module, const AudioFormat& f, int32_t frames) {
  PtModule* m = PtInit(module.data(), static_cast<uint32_t>(module.size()), f.freq,
                       PtTest("", module.data(), 1200));
  EXPECT_NE(m, nullptr);
  // num_of_blocks serves as the bytes per frame: 4 for 16-bit stereo, where the second channel
  // starts at offset_byte 2.
  std::vector<uint8_t> out(static_cast<size_t>(frames) * f.num_of_blocks);
  PtRender(m, out.data(), out.data() + f.offset_byte, f.num_of_blocks, frames, 1, f.bit_depth, f.num_channels);
  PtCleanup(m);
  return out;
}

size_t sounding_frames(const std::vector<int16_t>& samples) {
  auto loud = [](int16_t v) { return v != 0; };
  auto first = std::find_if(samples.begin(), samples.end(), loud);
  if (first == samples.end()) return 0;
  auto last = std::find_if(samples.rbegin(), samples.rend(), loud);
  // Sample indexes are halved to frames and both ends count: first and last nonzero samples at 3
  // and 8 give 4 - 1 + 1 = 4. Silence between them is included.
  return (samples.rend() - last - 1) / 2 - (first - samples.begin()) / 2 + 1;
}

SpyDevice::SpyDevice() { add_device("ahi.device", this); }

int8_t SpyDevice::open(IORequest*, uint32_t unit) { return unit == 0 ? 0 : IOERR_OPENFAIL; }

void SpyDevice::begin_io(IORequest* io) {
  auto* r = static_cast<AHIRequest*>(io);
  const auto* bytes = static_cast<const uint8_t*>(r->io_Data);
  // The bytes are copied, so the record survives a later reuse of the sender's buffer.
  writes.push_back({r, r->ahir_Link, r->io_Length, r->ahir_Frequency, r->ahir_Type, r->ahir_Volume,
                    r->ahir_Position, r->ln_Pri, std::vector<uint8_t>(bytes, bytes + r->io_Length)});
  held.push_back(r);
}

void SpyDevice::abort_io(IORequest* io) {
  auto it = std::find(held.begin(), held.end(), io);
  // A request no longer held is left alone, so it is not completed twice.
  if (it == held.end()) return;
  held.erase(it);
  io->io_Error = IOERR_ABORTED;
  platform::complete_io(io);
}

void SpyDevice::complete(AHIRequest* r) {
  auto it = std::find(held.begin(), held.end(), r);
  ASSERT_NE(it, held.end());
  held.erase(it);
  platform::complete_io(r);
}

AudioSession::~AudioSession() {
  if (running_) finish();
}

}  // namespace zorna::test

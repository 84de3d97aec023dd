// Audio tests: the three output formats, an in-process headless run with
// the audio device writing a WAV file, the magazine's data with small test
// modules and sounds, and WAV reading.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/ahi.h"
#include "platform/audio_device/mixer.h"
#include "support/temp_dir.h"

namespace zorna::test {

struct AudioFormat {
  const char* choice;  // the options window's entry
  int cycle_entry;     // its index in the AHI setup cycle
  int32_t freq, size_of_block, num_of_blocks, offset_byte, num_channels, bit_depth, ahi_type;
  double block_ticks() const { return size_of_block * 50.0 / freq; }
};
extern const AudioFormat kAudioFormats[3];

// A raw 8-bit signed sound: bytes samples, +amplitude and -amplitude in
// turn for half_period samples each.
std::vector<uint8_t> square_wave(size_t bytes, int half_period, int amplitude);

// The interleaved stereo samples of a 48000 Hz 16-bit stereo WAV file (a
// test failure when the file is not one).
std::vector<int16_t> read_wav(const std::string& path);

// PROGDIR for a run: the generated data (when there is any) with the test
// module as every tune, the test sounds, and the options background.
struct AudioProgdir {
  TempDir dir;
  std::vector<uint8_t> module;
  AudioProgdir();
  std::string path(const std::string& name) const { return dir.file(name); }
  // Replaces (or with no bytes, removes) one file under data/.
  void put(const std::string& name, const std::vector<uint8_t>* bytes) const;
};

// A headless run inside the test process with music and effects on, the
// given output format, and every mixed frame going to a WAV file. Ending
// it finishes the file and resets the run settings.
class AudioSession {
 public:
  explicit AudioSession(const AudioFormat& format, const std::string& faults = "");
  ~AudioSession();
  AudioSession(const AudioSession&) = delete;
  AudioSession& operator=(const AudioSession&) = delete;

  const AudioProgdir& data() const { return data_; }
  // Ends the run and returns what the device played.
  std::vector<int16_t> finish();

 private:
  AudioProgdir data_;
  std::string wav_;
  bool running_ = false;
};

// The path the program opens for tune k (1 .. 5).
std::string tune_path(int k);

// Mixes in pieces of 960 frames (one tick) until nothing plays or
// max_frames are out; the requests that ended are appended to finished.
std::vector<int16_t> mix_until_idle(platform::AudioMixer& mixer, size_t max_frames,
                                    std::vector<AHIRequest*>* finished = nullptr);

// What the audio device plays of sample data alone, from its start until
// it has rung out (at most max_frames).
std::vector<int16_t> play_alone(const std::vector<uint8_t>& bytes, uint32_t sample_type, uint32_t rate,
                                size_t max_frames = 48000 * 20);

// The renderer's straight output of a module, from its start, in a
// format's layout.
std::vector<uint8_t> straight_render(const std::vector<uint8_t>& module, const AudioFormat& f, int32_t frames);

// Frames from the first sounding one to the last (0 when all are silent).
size_t sounding_frames(const std::vector<int16_t>& samples);

// Stands in for "ahi.device" until the run ends: records every write sent
// to it and holds it until the test completes it or it is aborted.
class SpyDevice final : public Device {
 public:
  struct Write {
    AHIRequest* request;
    AHIRequest* link;
    uint32_t length, frequency, sample_type;
    int32_t volume, position;
    int8_t pri;
    std::vector<uint8_t> data;
  };
  SpyDevice();  // installs it
  int8_t open(IORequest* request, uint32_t unit) override;
  void close(IORequest*) override {}
  void begin_io(IORequest* request) override;
  void abort_io(IORequest* request) override;
  // Completes a held request, as the end of its playing does.
  void complete(AHIRequest* request);
  std::vector<Write> writes;
  std::vector<AHIRequest*> held;
};

}  // namespace zorna::test

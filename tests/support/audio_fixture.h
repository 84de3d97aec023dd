// Audio tests: the three output formats, an in-process headless run with
// the audio device writing a WAV file, the magazine's data with small test
// modules and sounds, and WAV reading.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace zorna::test {

struct AudioFormat {
  const char* choice;  // the options window's entry
  int cycle_entry;     // its index in the AHI setup cycle
  int32_t freq, size_of_block, num_of_blocks, offset_byte, num_channels, bit_depth, ahi_type;
  double block_ticks() const { return size_of_block * 50.0 / freq; }
};
extern const AudioFormat kAudioFormats[3];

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

// Frames of a 48000 Hz stereo sample vector.
inline size_t frames_of(const std::vector<int16_t>& s) { return s.size() / 2; }

}  // namespace zorna::test

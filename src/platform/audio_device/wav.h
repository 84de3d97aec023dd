// The --audio-out file: a WAV file of 48000 Hz 16-bit stereo frames, its
// header completed when it is finished (a pipe's header gives the largest
// size instead). Internal to the platform layer.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace zorna::platform {

class WavWriter {
 public:
  ~WavWriter() { finish(); }
  // Creates the file with a header for no frames yet; false when it
  // cannot be created. A write that fails later is said once on standard
  // error and makes the run end with the status of a failed output.
  bool open(const std::string& path);
  void write(const int16_t* frames, int count);
  // Puts the sizes into the header and closes the file.
  void finish();

 private:
  void header();
  void check(bool written);
  std::FILE* file_ = nullptr;
  std::string path_;
  bool failed_ = false;
  bool seekable_ = true;
  uint64_t frames_ = 0;
};

}  // namespace zorna::platform

// A video file of the magazine's frames and sound, written by the recording
// module (FFmpeg, capture/ffmpeg/, loaded when the first file opens): the
// container and codecs follow the file's extension (.mkv FFV1 and FLAC,
// lossless; .mp4 H.264 and AAC; .webm VP9 and Opus). Frames are 640 × 480
// at 50 a second, sound 48000 Hz 16-bit stereo. One thread at a time.
// Internal to the platform layer.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace zorna::platform {

constexpr int kVideoWidth = 640;
constexpr int kVideoHeight = 480;
constexpr int kVideoRate = 50;

// Whether the name ends in an extension VideoOut writes.
bool video_extension_known(const std::string& path);

class VideoOut {
 public:
  VideoOut();
  ~VideoOut();
  VideoOut(const VideoOut&) = delete;
  VideoOut& operator=(const VideoOut&) = delete;

  // Creates the file. With exact set, the encoders run on this thread alone
  // and write no version, time or random identifier, so that the same
  // frames and sound give the same bytes. False, with why, when it cannot
  // (also when the recording module is not installed).
  bool open(const std::string& path, bool exact, std::string* why);
  // The next frame: kVideoWidth × kVideoHeight pixels 0x00RRGGBB, rows top
  // to bottom.
  bool frame(const uint32_t* pixels);
  // The next sound frames, interleaved stereo.
  bool audio(const int16_t* frames, int count);
  // Encodes what is held back and completes the file.
  bool finish(std::string* why);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace zorna::platform

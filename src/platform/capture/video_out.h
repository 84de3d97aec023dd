// A video file of the magazine's frames and sound, written by the recording
// module (FFmpeg, capture/ffmpeg/, loaded when the first file opens): the
// container and codecs follow the file's extension (.mkv FFV1 and FLAC,
// lossless; .mp4 H.264 and AAC; .webm VP9 and Opus). Frames are 640 × 480
// at 50 a second, recorded at a whole scale (every pixel a block), sound
// 48000 Hz 16-bit stereo. One thread at a time.
// Internal to the platform layer.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace zorna::platform {

constexpr int kVideoWidth = 640;
constexpr int kVideoHeight = 480;
constexpr int kVideoRate = 50;
constexpr int kVideoSampleRate = 48000;  // the audio device's mix

// Whether the name ends in an extension VideoOut writes.
bool video_extension_known(const std::string& path);
// The largest scale of the picture.
constexpr int kMaxVideoScale = 3;

class VideoOut {
 public:
  VideoOut();
  ~VideoOut();
  VideoOut(const VideoOut&) = delete;
  VideoOut& operator=(const VideoOut&) = delete;

  // Creates the file, its picture at scale (1 to kMaxVideoScale; 0: the
  // format's own, 1 for the lossless .mkv, 2 for .mp4 and .webm, whose
  // colour has half the resolution: at 2 each colour sample is one pixel of
  // the magazine's). With exact set, the encoders give the same bytes for the
  // same frames and sound (on this thread alone, unless their slices keep
  // the bytes) and write no version, time or random identifier. False, with
  // why, when it cannot (also when the recording module is not installed).
  bool open(const std::string& path, bool exact, int scale, std::string* why);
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

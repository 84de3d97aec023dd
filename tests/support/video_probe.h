// What Debian's ffprobe and ffmpeg read in a video file: its streams, a
// decoded frame, its sound; and how close two pictures are.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "support/image.h"

namespace zorna::test {

// "" when ffprobe and ffmpeg are installed, else what is missing.
std::string video_tools_missing();

struct VideoStreams {
  std::string video_codec, audio_codec;
  int width = 0, height = 0;
  std::string frame_rate;  // "50/1"
  long frames = 0;         // counted by decoding them all
  int sample_rate = 0, channels = 0;
};
bool probe_video(const std::string& path, VideoStreams* out, std::string* why);

// Frame n (from 0) of a video, or the picture of a PNG file (n = 0), as
// RGB (at its size: a picture at scale 2 is 1280 × 960); false with why
// when ffmpeg cannot give it.
bool decode_frame(const std::string& path, int n, Image* out, std::string* why);
// The sound as 48000 Hz 16-bit stereo samples, interleaved.
std::vector<int16_t> decode_sound(const std::string& path);

// Peak signal-to-noise ratio, in dB, in RGB: frame n of a video recorded at
// a scale (decoded by ffmpeg, then each scale × scale block averaged)
// against a picture; 0 when it cannot be measured.
double scaled_frame_psnr(const std::string& video, int n, const std::string& picture, int scale);

}  // namespace zorna::test

#include "support/video_probe.h"

#include <cmath>
#include <cstring>
#include <sstream>

#include "support/child.h"
#include "support/temp_dir.h"

namespace zorna::test {
namespace {

// ffprobe's "key=value" lines of one stream.
std::string probe(const std::string& path, const char* stream, const char* entries, int* status) {
  // Counting frames makes ffprobe read the whole stream, so nb_read_frames is what is really there
  // and not a header's claim.
  return run_program({find_program("ffprobe"), "-v", "error", "-count_frames", "-select_streams", stream,
                      "-show_entries", std::string("stream=") + entries, "-of", "default=noprint_wrappers=1", path},
                     {}, status);
}

std::string value(const std::string& lines, const std::string& key) {
  std::istringstream in(lines);
  // The key must start the line, so "width" does not match "coded_width". An absent key gives an
  // empty string, which the callers' atoi turns into 0.
  for (std::string line; std::getline(in, line);)
    if (line.rfind(key + "=", 0) == 0) return line.substr(key.size() + 1);
  return "";
}

}  // namespace

std::string video_tools_missing() {
  for (const char* tool : {"ffprobe", "ffmpeg"})
    if (find_program(tool).empty()) return std::string(tool) + " is not installed (ZORNA_DEPS=video scripts/deps.sh)";
  return "";
}

bool probe_video(const std::string& path, VideoStreams* out, std::string* why) {
  int status = 0;
  std::string v = probe(path, "v:0", "codec_name,width,height,r_frame_rate,nb_read_frames", &status);
  // Skipped after a failure, so that the first status survives. A file without sound is no error:
  // its codec stays empty and its rate and channels 0.
  std::string a = status == 0 ? probe(path, "a:0", "codec_name,sample_rate,channels", &status) : "";
  if (status != 0 || v.empty()) {
    *why = "ffprobe cannot read " + path;
    return false;
  }
  out->video_codec = value(v, "codec_name");
  out->width = std::atoi(value(v, "width").c_str());
  out->height = std::atoi(value(v, "height").c_str());
  out->frame_rate = value(v, "r_frame_rate");
  out->frames = std::atol(value(v, "nb_read_frames").c_str());
  out->audio_codec = value(a, "codec_name");
  out->sample_rate = std::atoi(value(a, "sample_rate").c_str());
  out->channels = std::atoi(value(a, "channels").c_str());
  return true;
}

bool decode_frame(const std::string& path, int n, Image* out, std::string* why) {
  int status = 0;
  std::string bytes =
      run_program({find_program("ffmpeg"), "-v", "error", "-i", path, "-vf", "select=eq(n\\," + std::to_string(n) + ")",
                   "-frames:v", "1", "-f", "rawvideo", "-pix_fmt", "rgb24", "-"},
                  {}, &status);
  // Every picture here is 640 × 480 (at a scale of 1 to 3), or the options
  // window's 293 × 215.
  for (auto [w, h] : {std::pair{640, 480}, std::pair{1280, 960}, std::pair{1920, 1440}, std::pair{293, 215}}) {
    if (status == 0 && bytes.size() == static_cast<size_t>(w) * h * 3) {
      out->width = w;
      out->height = h;
      out->rgb.assign(bytes.begin(), bytes.end());
      return true;
    }
  }
  *why = "ffmpeg gave " + std::to_string(bytes.size()) + " bytes for frame " + std::to_string(n) + " of " + path;
  return false;
}

std::vector<int16_t> decode_sound(const std::string& path) {
  std::string bytes = run_program(
      {find_program("ffmpeg"), "-v", "error", "-i", path, "-f", "s16le", "-ar", "48000", "-ac", "2", "-"}, {});
  // Left and right samples alternate, two bytes each; an odd last byte is dropped.
  std::vector<int16_t> samples(bytes.size() / 2);
  std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
  return samples;
}

double scaled_frame_psnr(const std::string& video, int n, const std::string& picture, int scale) {
  Image frame, shot;
  std::string why;
  if (!decode_frame(video, n, &frame, &why) || !decode_frame(picture, 0, &shot, &why)) return 0;
  if (frame.width != shot.width * scale || frame.height != shot.height * scale) return 0;
  double error = 0;
  for (int y = 0; y < shot.height; ++y)
    for (int x = 0; x < shot.width; ++x)
      for (int c = 0; c < 3; ++c) {
        int sum = 0;
        for (int dy = 0; dy < scale; ++dy)
          for (int dx = 0; dx < scale; ++dx)
            sum += frame.rgb[(static_cast<size_t>(y * scale + dy) * frame.width + x * scale + dx) * 3 + c];
        const double d = static_cast<double>(sum) / (scale * scale) - shot.rgb[(static_cast<size_t>(y) * shot.width + x) * 3 + c];
        error += d * d;
      }
  const double mse = error / (3.0 * shot.width * shot.height);
  return mse == 0 ? 1000 : 10 * std::log10(255.0 * 255.0 / mse);
}

}  // namespace zorna::test

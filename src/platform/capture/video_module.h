// What the program and the recording module (zorna-recorder.so, the FFmpeg
// writer of capture/ffmpeg/) share: the module's one entry point, a table of
// plain C functions, so that the program loads it with dlopen only when a
// recording starts and links no FFmpeg library itself. Internal to the
// platform layer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include <strings.h>

namespace zorna::platform {

// The file name extensions the module writes, in the order of its formats.
constexpr const char* kVideoExtensions[] = {".mkv", ".mp4", ".webm"};

// The index of the path's extension in kVideoExtensions (any case), or -1.
inline int video_extension_index(const std::string& path) {
  for (size_t k = 0; k < sizeof kVideoExtensions / sizeof kVideoExtensions[0]; ++k) {
    const size_t n = std::strlen(kVideoExtensions[k]);
    if (path.size() > n && strcasecmp(path.c_str() + path.size() - n, kVideoExtensions[k]) == 0)
      return static_cast<int>(k);
  }
  return -1;
}

// Whether a recording can start: the module is loaded (the first call
// loads it). Otherwise false, with the reason in why: one line that names
// the package that adds recording.
bool video_module_ready(std::string* why);
// Pause's check: as video_module_ready, the reason said on standard error
// at the first call only.
bool video_module_ready_or_say_once();

}  // namespace zorna::platform

extern "C" {

// A video file being written; the module's own.
struct ZornaVideoWriter;

// The module's functions. why is a buffer of why_size bytes for a failure's
// reason; the functions of one writer are called by one thread at a time.
struct ZornaVideoModule {
  uint32_t abi;  // ZORNA_VIDEO_ABI of the module's build
  // Creates the file, its picture at scale (1 to 3; 0: the format's own);
  // null, with the reason in why, when it cannot. With exact, the encoders
  // give the same bytes for the same frames and sound.
  ZornaVideoWriter* (*open)(const char* path, int exact, int scale, char* why, size_t why_size);
  // The next 640 × 480 frame, pixels 0x00RRGGBB; 0 after a failure.
  int (*frame)(ZornaVideoWriter* writer, const uint32_t* pixels);
  // The next sound frames, interleaved 16-bit stereo at 48000 Hz.
  int (*audio)(ZornaVideoWriter* writer, const int16_t* frames, int count);
  // Completes the file and frees the writer; 0, with the reason of the
  // first failure in why, when the file is not complete.
  int (*finish)(ZornaVideoWriter* writer, char* why, size_t why_size);
};

// Changes whenever the table or what its functions mean changes.
#define ZORNA_VIDEO_ABI 2u
// The module's entry point, by name: its table when abi is the module's
// own, else null.
#define ZORNA_VIDEO_ENTRY "zorna_video_module"
typedef const ZornaVideoModule* (*ZornaVideoEntry)(uint32_t abi);
}

// The module renderer: renders a tracker module (ProTracker first of all)
// into sample frames.
#pragma once

#include <cstdint>
#include <string>

namespace zorna {

struct PtModule;  // a prepared tune

// The module type of data (nonzero for any module the renderer can play),
// 0 when it cannot play it. bytes is how much of data it may examine.
uint32_t PtTest(const char* name, const uint8_t* data, uint32_t bytes);
// A tune at its start, rendered at freq Hz and looping forever; null when
// the data cannot be prepared.
PtModule* PtInit(const uint8_t* data, uint32_t length, int32_t freq, uint32_t type);
// Writes the next frames sample frames: the first channel's samples from
// channel1, the second's from channel2, stride bytes apart, at bits 8 or 16
// (signed, native byte order), for channels 1 (mono) or 2 (stereo).
void PtRender(PtModule* module, void* channel1, void* channel2, int32_t stride, int32_t frames, int32_t scale,
              int32_t bits, int32_t channels);
void PtCleanup(PtModule* module);

}  // namespace zorna

namespace zorna::platform {

// What a module file holds, for the data checks and authoring tools.
struct ModuleInfo {
  bool ok = false;          // the renderer can play it
  std::string format;       // short format name ("mod", ...)
  std::string format_name;  // long format name
  std::string tracker;      // the tracker the file says it comes from
  int channels = 0;
  double duration_seconds = 0;  // until the tune loops or ends
  int warnings = 0;             // complaints of the loader
  std::string log;              // the loader's messages
  std::string title;
};
ModuleInfo inspect_module(const uint8_t* data, std::size_t size);

}  // namespace zorna::platform

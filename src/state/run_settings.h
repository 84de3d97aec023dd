// The run settings the options window makes at each start, the libraries
// opened before the magazine, and the screen size: state the whole run reads.
#pragma once

#include <cstdint>

#include "platform/exec.h"

namespace zorna {

// Run settings, zero until the options window sets them.
extern int16_t window_mode;
extern int16_t fullscreen_mode;
extern int16_t ahi;
extern int16_t ahi_music_only;
extern int16_t ahi_fx_only;
extern int32_t freq;
extern int32_t size_of_block;
extern int32_t num_of_blocks;
extern int32_t offset_byte;
extern int32_t num_channels;
extern int32_t bit_depth;
extern int32_t ahi_type;

// The audio output formats of the options window's AHI setup cycle, in its
// order, and the setting of the seven format globals from one of them.
struct AudioFormat {
  const char* label;
  int32_t freq, size_of_block, num_of_blocks, offset_byte, num_channels, bit_depth, ahi_type;
};
extern const AudioFormat kAudioFormats[3];
void set_audio_format(const AudioFormat& format);

inline bool music_on() { return ahi == 1 || ahi_music_only == 1; }
inline bool fx_on() { return ahi == 1 || ahi_fx_only == 1; }

// The 3D library (opened by the options window's driver check) and the
// module library (opened at start-up when music is on).
extern Library* Warp3DBase;
extern Library* PtPlayBase;

// The size of the screen last obtained; y later holds the article view's
// text position.
extern int32_t x;
extern int32_t y;

}  // namespace zorna

// Start-up, run settings and the options window: the state of the whole run.
#pragma once

#include <cstdint>

#include "platform/exec.h"
#include "platform/intuition.h"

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

// Options window.
extern Library* Warp3DBase;
extern Screen* Scr;
extern int32_t x;  // width of the screen last obtained
extern int32_t y;  // its height; later the article view's text position
extern void* VisualInfo;
extern Gadget* Project0GList;
extern Gadget* Project0Gadgets[5];
extern Window* Project0Wnd;
extern Gadget* dragbar;
extern uint8_t* buffer_for_screen;
extern int32_t file_size;
extern int32_t sel;
extern int32_t esc_options;

void check_options();
int16_t SetupScreen();
void CloseDownScreen();
int16_t OpenProject0Window();
void CloseProject0Window();
void GetInputOptions(Window* window);

// Start-up and shutdown.
extern float alp_val;
extern float aa;
extern int32_t i;
extern int32_t esc;
extern int32_t scroll;
extern int32_t CError;
extern Library* PtPlayBase;

// Start-up after the options window, in two phases (each prints its lines
// and returns false on a failure, for the shutdown): the module library, the
// pictures and the sounds; then the display, the render context and every
// texture with the render states.
bool load_data();
bool open_display_and_textures();

// The render states: before the first texture (scissor off, the draw area
// cleared to black, automatic texture management) and for the rest of the
// run (texture mapping, Gouraud, scissor on the whole area, blending).
void initial_states();
void drawing_states();

// The intro, played once the first tune has started. The logo
// fade-in returns false when a skip request ended it; the hold ends early on
// one; the fade-out starts from the level last drawn (aa). play_intro runs
// the four with the logo's release between fade-out and backdrop.
bool logo_fade_in();
void logo_hold();
void logo_fade_out();
void navigation_fade_in();
void play_intro();

// The program: options, start-up, main loop, shutdown. Returns when the run
// is over (the caller ends the process with status 0).
void zorna_main();
// The shutdown sequence; safe to run from any point of the start-up.
void shutdown_sequence();

}  // namespace zorna

// Start-up, shutdown and the options window.
#pragma once

#include <cstdint>

#include "platform/exec.h"
#include "platform/intuition.h"
#include "state/navigation.h"
#include "state/run_settings.h"

namespace zorna {

// Options window.
extern Screen* Scr;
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
extern float aa;
extern int32_t i;
extern int32_t CError;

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

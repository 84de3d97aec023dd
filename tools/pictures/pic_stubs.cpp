/*
 * Hands out canvases of a fixed size per picture with nothing drawn on them; the assets and the
 * track number are ignored.
 */
#include "pictures.h"
namespace pics {
// The makers that draw the modules and the window define the same functions, so a program links
// either those or these.
Canvas make_module(const Assets&, int) { return Canvas(256, 256); }
Canvas make_window(const Assets&) { return Canvas(293, 215, hex(0x404040)); }
Canvas make_intro_banner(const Assets&) { return Canvas(448, 64); }
Canvas make_party_crowd(const Assets&) { return Canvas(448, 96); }
Canvas make_charts_header(const Assets&) { return Canvas(448, 48); }
Canvas make_tracker_pattern(const Assets&) { return Canvas(448, 128); }
Canvas make_rawkey_map(const Assets&) { return Canvas(448, 96); }
Canvas make_interview_portrait(const Assets&) { return Canvas(256, 128); }
Canvas make_fixed_point(const Assets&) { return Canvas(256, 96); }
Canvas make_texture_grid(const Assets&) { return Canvas(256, 128); }
Canvas make_group_logo(const Assets&) { return Canvas(256, 256); }
Canvas make_blend_layers(const Assets&) { return Canvas(256, 256); }
}

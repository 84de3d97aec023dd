#include "pictures.h"
namespace pics {
Canvas make_logo(const Assets&) { return Canvas(640, 480, hex(0)); }
Canvas make_clip(const Assets&, int) { return Canvas(256, 384, hex(0x202020)); }
Canvas make_menu_panel(const Assets&, bool) { return Canvas(256, 64, hex(0x300030)); }
Canvas make_list(const Assets&, bool) { return Canvas(512, 384); }
Canvas make_marker(const Assets&) { return Canvas(32, 32); }
Canvas make_track_list(const Assets&, bool) { return Canvas(256, 256); }
Canvas make_frame(const Assets&) { return Canvas(256, 256); }
Canvas make_module(const Assets&, int) { return Canvas(256, 256); }
Canvas make_cursor(const Assets&) { return Canvas(32, 32); }
Canvas make_bar(const Assets&) { return Canvas(16, 16, hex(0x8080ff)); }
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

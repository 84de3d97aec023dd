// The demoscene looks shared by the pictures: starfields, copper bars,
// perspective checkerboards, chrome lettering, glows and plates.
#pragma once

#include <cstdint>
#include <vector>

#include "canvas.h"
#include "pixfont.h"

namespace pics {

// Stars of random brightness over the rectangle (inclusive corners); the
// brightest get a small cross. brightness scales them all.
void starfield(Canvas& cv, int x0, int y0, int x1, int y1, int count, uint32_t seed, float brightness = 1.0f);

// A copper bar: rows y - half .. y + half shading from the edges' darkness to
// a bright core, in the bar's hue.
void copper_bar(Canvas& cv, int x0, int x1, int y, int half, Rgb hue);

// A checkerboard floor seen in perspective below the horizon row, fading
// into fog towards the horizon.
struct Floor {
  int x0, x1, horizon, bottom;
  Rgb a, b, fog;
  float tile = 1.0f;      // tile size in world units
  float shift = 0.0f;     // sideways offset of the pattern
};
void checker_floor(Canvas& cv, const Floor& f);

// Chrome lettering: a dark outline, a drop shadow and a fill that runs
// through the stops from top to bottom, lit on its upper edges.
struct Chrome {
  std::vector<Rgb> stops;
  Rgb outline = {0.02f, 0.01f, 0.06f};
  int outline_width = 1;
  int shadow_dx = 2, shadow_dy = 2;
  Rgb shadow = {0.0f, 0.0f, 0.0f};
  float shadow_alpha = 0.7f;
  float edge_light = 0.35f;   // added on pixels with no ink above
  float edge_dark = 0.30f;    // taken off pixels with no ink below or right
};
void draw_chrome(Canvas& cv, const Mask& m, int x, int y, const Chrome& style);

// A soft round glow added to what is there (dithered); over transparent
// pixels it becomes a stipple of the glow colour.
void glow(Canvas& cv, float cx, float cy, float radius, Rgb col, float strength);

// The usual chrome ramp: sky blue over white, a dark horizon, warm below.
std::vector<Rgb> chrome_blue();
std::vector<Rgb> chrome_purple();
std::vector<Rgb> chrome_gold();

// Big lettering: text scaled by 2^steps with rounded diagonals, optionally bold.
Mask logo_mask(const PixFont& font, const char* text, int steps, bool bold, int extra = 1);

// The magazine's name, "THE ZORNA #1", as lettering at 2^steps: the words
// bold, the number plain (a bold '#' clogs up). Returns the width drawn.
int draw_masthead(Canvas& cv, const PixFont& font, int x, int y, int steps, const Chrome& words, const Chrome& number);
int masthead_width(const PixFont& font, int steps);

// A plate with rounded-off corners, filled by a vertical gradient and lit
// by a one-pixel rim.
void plate(Canvas& cv, int x0, int y0, int x1, int y1, const std::vector<Rgb>& stops, Rgb rim_light, Rgb rim_dark);

}  // namespace pics

// The window scale, the placement of the picture in a window or on a full
// screen, and the way back from a pointer position to picture pixels.
#include <gtest/gtest.h>

#include "platform/backends/desktop/geometry.h"

namespace zorna::platform {
namespace {

TEST(DesktopGeometry, DefaultScaleFitsNinetyPercentOfTheDesktop) {
  struct Case {
    int width, height, scale;
  };
  // The largest whole factor whose picture fits in nine tenths of both sides wins, so the tighter
  // side decides: 1080 rows leave 972, enough for 2 × 480 = 960, while 1040 rows leave 936 and
  // drop to 1. At 320 × 200 not even factor 1 fits, and the scale still stays at 1.
  const Case cases[] = {
      {1024, 768, 1},   {1600, 1200, 2}, {1920, 1080, 2}, {1920, 1040, 1},
      {3840, 2160, 4},  {320, 200, 1},   {1423, 1067, 2},  // 1280 ≤ 1280.7, 960 ≤ 960.3
      {1422, 1067, 1},  {1423, 1066, 1}, {7680, 4320, 8},
  };
  for (const Case& c : cases)
    EXPECT_EQ(default_scale(c.width, c.height, 640, 480), c.scale) << c.width << "x" << c.height;
}

TEST(DesktopGeometry, PictureTakesTheLargestWholeFactorCentred) {
  struct Case {
    int width, height;
    Placement expect;
  };
  // Each offset is half of what the picture leaves over, rounded down: 1919 − 1280 = 639 gives
  // 319, and 639 − 640 = −1 gives −1, where a truncating division would give 0.
  const Case cases[] = {
      {640, 480, {1, 0, 0}},     {1280, 960, {2, 0, 0}},     {1280, 1024, {2, 0, 32}},
      {1920, 1080, {2, 320, 60}}, {1919, 1439, {2, 319, 239}}, {800, 600, {1, 80, 60}},
      // Smaller than the picture: factor 1, centred and cut.
      {600, 400, {1, -20, -40}},  {639, 479, {1, -1, -1}},
  };
  for (const Case& c : cases) {
    Placement p = place_picture(c.width, c.height, 640, 480);
    EXPECT_EQ(p.factor, c.expect.factor) << c.width << "x" << c.height;
    EXPECT_EQ(p.x, c.expect.x) << c.width << "x" << c.height;
    EXPECT_EQ(p.y, c.expect.y) << c.width << "x" << c.height;
  }
}

TEST(DesktopGeometry, PointerMapsToThePicturePixelUnderIt) {
  struct Case {
    Placement placement;
    int ax, ay, px, py;
  };
  // The offset comes off first, then the division by the factor rounds down, so row 31 under
  // offset 32 becomes −1 and not picture row 0. Positions outside the picture come back unclamped,
  // as 640,480 shows.
  const Case cases[] = {
      {{1, 0, 0}, 0, 0, 0, 0},        {{1, 0, 0}, 639, 479, 639, 479},
      {{2, 0, 0}, 201, 401, 100, 200}, {{2, 0, 0}, 1279, 959, 639, 479},
      {{2, 0, 32}, 0, 32, 0, 0},       {{2, 0, 32}, 5, 31, 2, -1},   // just above the picture
      {{2, 320, 60}, 319, 59, -1, -1},  {{2, 320, 60}, 1600, 1020, 640, 480},
      {{3, 0, 0}, -1, -3, -1, -1},     {{3, 0, 0}, -4, 2, -2, 0},
  };
  for (const Case& c : cases) {
    int px = 0, py = 0;
    area_to_picture(c.placement, c.ax, c.ay, &px, &py);
    EXPECT_EQ(px, c.px) << c.ax << "," << c.ay << " at factor " << c.placement.factor;
    EXPECT_EQ(py, c.py) << c.ax << "," << c.ay << " at factor " << c.placement.factor;
  }
}

}  // namespace
}  // namespace zorna::platform

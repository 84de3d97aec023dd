#include "platform/backends/desktop/geometry.h"

#include <algorithm>

namespace zorna::platform {

int floor_div(int a, int b) {
  int q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

int default_scale(int desktop_width, int desktop_height, int width, int height) {
  int factor = 1;
  // Whole numbers only: 10 × size ≤ 9 × desktop is "within 90 %".
  while (10LL * width * (factor + 1) <= 9LL * desktop_width && 10LL * height * (factor + 1) <= 9LL * desktop_height)
    ++factor;
  return factor;
}

Placement place_picture(int area_width, int area_height, int width, int height) {
  Placement p;
  p.factor = std::max(std::min(area_width / width, area_height / height), 1);
  p.x = floor_div(area_width - width * p.factor, 2);
  p.y = floor_div(area_height - height * p.factor, 2);
  return p;
}

void area_to_picture(const Placement& placement, int ax, int ay, int* px, int* py) {
  *px = floor_div(ax - placement.x, placement.factor);
  *py = floor_div(ay - placement.y, placement.factor);
}

}  // namespace zorna::platform

// RGB pictures taken from the screen, and their comparison with the
// program's own shots.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zorna::test {

struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;         // 3 bytes a pixel, rows top to bottom
  uint32_t at(int x, int y) const;  // 0xRRGGBB
};

Image crop(const Image& image, int x, int y, int width, int height);
// The image shrunk by a whole factor. False, with where in *why, when a
// factor × factor block is not of one colour (the picture was smoothed).
bool shrink(const Image& image, int factor, Image* out, std::string* why);
// Whether every pixel outside the rectangle is black.
bool black_outside(const Image& image, int x, int y, int width, int height);
// The PNG file the program's shot command writes for these pixels.
std::vector<uint8_t> png_of(const Image& image);

}  // namespace zorna::test

#include "support/image.h"

#include "platform/capture/screenshot.h"
#include "support/temp_dir.h"

namespace zorna::test {

uint32_t Image::at(int x, int y) const {
  const uint8_t* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
  return uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
}

Image crop(const Image& image, int x, int y, int width, int height) {
  Image out;
  out.width = width;
  out.height = height;
  out.rgb.reserve(static_cast<size_t>(width) * height * 3);
  for (int row = y; row < y + height; ++row) {
    // Nothing is clipped, so the rectangle must lie inside the image.
    auto begin = image.rgb.begin() + (static_cast<std::ptrdiff_t>(row) * image.width + x) * 3;
    out.rgb.insert(out.rgb.end(), begin, begin + width * 3);
  }
  return out;
}

bool shrink(const Image& image, int factor, Image* out, std::string* why) {
  // A remainder is dropped: 7 columns at factor 2 give 3. The output must not be the input, whose
  // pixels are still read below.
  out->width = image.width / factor;
  out->height = image.height / factor;
  out->rgb.clear();
  for (int y = 0; y < out->height; ++y) {
    for (int x = 0; x < out->width; ++x) {
      // The block's top left pixel is the reference for the rest; on a mismatch the output keeps
      // the pixels gathered so far.
      uint32_t c = image.at(x * factor, y * factor);
      for (int dy = 0; dy < factor; ++dy)
        for (int dx = 0; dx < factor; ++dx)
          if (image.at(x * factor + dx, y * factor + dy) != c) {
            *why = "the block of picture pixel (" + std::to_string(x) + ", " + std::to_string(y) +
                   ") is not of one colour";
            return false;
          }
      out->rgb.insert(out->rgb.end(), {uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c)});
    }
  }
  return true;
}

bool black_outside(const Image& image, int x, int y, int width, int height) {
  for (int row = 0; row < image.height; ++row)
    for (int col = 0; col < image.width; ++col) {
      bool inside = col >= x && col < x + width && row >= y && row < y + height;
      if (!inside && image.at(col, row) != 0) return false;
    }
  return true;
}

std::vector<uint8_t> png_of(const Image& image) {
  BitMap bitmap;
  bitmap.width = image.width;
  bitmap.height = image.height;
  bitmap.pixels.resize(static_cast<size_t>(image.width) * image.height);
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) bitmap.pixels[static_cast<size_t>(y) * image.width + x] = image.at(x, y);
  RastPort port;
  port.bitmap = &bitmap;
  Window window;
  window.RPort = &port;
  TempDir dir;
  std::string why;
  if (!platform::write_png(dir.file("image.png"), &window, &why)) return {};
  return read_file(dir.file("image.png"));
}

}  // namespace zorna::test

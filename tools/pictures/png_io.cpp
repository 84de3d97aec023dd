/*
 * Moves RGBA pixels between PNG files and vectors through stb_image and stb_image_write;
 * load_png_sized is load_png plus a size check.
 */
#include "png_io.h"

#include <stb_image.h>
#include <stb_image_write.h>

namespace pics {

bool load_png(const std::string& path, int& width, int& height, std::vector<Rgba8>& px, std::string& error) {
  int n = 0;
  // The 4 asks for RGBA whatever the file holds; n receives the file's own channel count.
  unsigned char* data = stbi_load(path.c_str(), &width, &height, &n, 4);
  if (!data) {
    error = "cannot read " + path + " as PNG: " + stbi_failure_reason();
    return false;
  }
  px.resize(static_cast<size_t>(width) * height);
  for (size_t i = 0; i < px.size(); ++i) px[i] = {data[4 * i], data[4 * i + 1], data[4 * i + 2], data[4 * i + 3]};
  stbi_image_free(data);
  return true;
}

bool load_png_sized(const std::string& path, int width, int height, std::vector<Rgba8>& px, std::string& error) {
  int w = 0, h = 0;
  if (!load_png(path, w, h, px, error)) return false;
  if (w == width && h == height) return true;
  // px already holds the file's pixels here, so callers must go by the result.
  error = path + " is " + std::to_string(w) + " x " + std::to_string(h) + " pixels; this picture is " +
          std::to_string(width) + " x " + std::to_string(height);
  return false;
}

bool save_png(const std::string& path, int width, int height, const std::vector<Rgba8>& px) {
  // The row stride is width * 4 bytes, so px must hold width x height pixels without gaps.
  return stbi_write_png(path.c_str(), width, height, 4, px.data(), width * 4) != 0;
}

}  // namespace pics

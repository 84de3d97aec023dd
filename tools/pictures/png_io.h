// PNG files as 8-bit RGBA pixels, for the tools that exchange pictures
// with image editors.
#pragma once

#include <string>
#include <vector>

#include "raw_formats.h"

namespace pics {

// Reads a PNG; false with a reason when it cannot be read.
bool load_png(const std::string& path, int& width, int& height, std::vector<Rgba8>& px, std::string& error);
// Reads a PNG that must be width x height; the reason names both sizes otherwise.
bool load_png_sized(const std::string& path, int width, int height, std::vector<Rgba8>& px, std::string& error);
bool save_png(const std::string& path, int width, int height, const std::vector<Rgba8>& px);

}  // namespace pics

#include "platform/capture/screenshot.h"

#include <stb_image_write.h>

#include <cstdint>
#include <vector>

#include "platform/windows/frame.h"

namespace zorna::platform {

bool write_png(const std::string& path, const Window* window) {
  std::vector<uint8_t> rgb;
  frame_rgb(window, &rgb);
  int32_t w = window ? window->RPort->bitmap->width : 640;
  int32_t h = window ? window->RPort->bitmap->height : 480;
  return stbi_write_png(path.c_str(), w, h, 3, rgb.data(), w * 3) != 0;
}

}  // namespace zorna::platform

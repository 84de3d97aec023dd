#include "platform/backends/desktop/window_icon.h"

#include <stb_image.h>

#include <memory>
#include <string>

#include "platform/base/program_dir.h"

namespace zorna::platform {
namespace {

// The largest icon taken: the X property holds every pixel.
constexpr int kMaxIconSide = 256;

struct Icon {
  int width = 0, height = 0;
  std::unique_ptr<unsigned char, void (*)(void*)> rgba{nullptr, stbi_image_free};
};

Icon load_icon() {
  Icon icon;
  const std::string file =
      installed_file({"icons/64x64/zorna.png", "../share/icons/hicolor/64x64/apps/zorna.png"});
  if (file.empty()) return icon;
  int width = 0, height = 0, channels = 0;
  if (!stbi_info(file.c_str(), &width, &height, &channels) || width <= 0 || height <= 0 ||
      width > kMaxIconSide || height > kMaxIconSide)
    return icon;
  icon.rgba.reset(stbi_load(file.c_str(), &icon.width, &icon.height, &channels, 4));
  if (!icon.rgba) icon.width = icon.height = 0;
  return icon;
}

}  // namespace

void set_window_icon(SDL_Window* window) {
  static const Icon icon = load_icon();
  if (!icon.rgba) return;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(icon.rgba.get(), icon.width, icon.height, 32,
                                                            icon.width * 4, SDL_PIXELFORMAT_RGBA32);
  if (!surface) return;
  SDL_SetWindowIcon(window, surface);  // SDL keeps a copy
  SDL_FreeSurface(surface);
}

}  // namespace zorna::platform

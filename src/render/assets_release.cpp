// Releasing the picture textures, each followed at once by its tile buffer.
#include "platform/memory.h"
#include "render/assets_catalogue.h"

namespace zorna {

namespace {

void release(TileRange range) {
  for (int n = range.first; n < range.first + range.count; ++n)
    release_texture(*kPictureTiles[n].texture, *kPictureTiles[n].buffer);
}

}  // namespace

void release_texture(TextureHandle& texture, uint8_t*& buffer) {
  if (texture) {
    W3D_FreeTexObj(context, texture);
    texture = nullptr;
  }
  mem_free(buffer);
  buffer = nullptr;
}

void release_logo() { release(kLogoTiles); }

void release_pictures() { release(kLastingTiles); }

}  // namespace zorna

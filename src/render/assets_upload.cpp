// Uploading the picture tiles as textures: one texture per tile, of the
// tile's size and format, made from the tile buffer itself.
#include "render/assets_catalogue.h"

namespace zorna {

namespace {

// Creates the textures of a run of tiles in catalogue order; 0 at the first
// that cannot be created (those made before it stay for the shutdown).
int16_t upload(RenderContext c, TileRange range) {
  for (int n = range.first; n < range.first + range.count; ++n) {
    const PictureTile& t = kPictureTiles[n];
    *t.texture = W3D_AllocTexObj(c, &error, *t.buffer, t.format, t.width, t.height);
    if (!*t.texture) return 0;
  }
  return 1;
}

}  // namespace

int16_t Load_Logo(RenderContext c) { return upload(c, kLogoTiles); }
int16_t Load_Navigation(RenderContext c) { return upload(c, kNavigationTiles); }
int16_t MyLoad_Clips(RenderContext c) { return upload(c, kClipTiles); }
int16_t MyLoad_Menu(RenderContext c) { return upload(c, kMenuTiles); }
int16_t MyLoadOptions(RenderContext c) { return upload(c, kOptionsTiles); }
int16_t LoadPictScene(RenderContext c) { return upload(c, kSceneTiles); }
int16_t LoadPictCoding(RenderContext c) { return upload(c, kCodingTiles); }
int16_t LoadSpriteArticles(RenderContext c) { return upload(c, kSpriteTiles); }
int16_t LoadMouseCursor(RenderContext c) { return upload(c, kCursorTiles); }
int16_t LoadPressedButtons(RenderContext c) { return upload(c, kPressedButtonsTiles); }

}  // namespace zorna
